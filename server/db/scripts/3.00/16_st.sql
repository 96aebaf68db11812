/* ICMS tax situations of the CT-e.
   Written by tools/seed/gerar_seeds.py from the public reference tables; do not edit. */

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  INSERT INTO ST (ST_ID, CODIGO, ROTULO, DESCRICAO) VALUES (1, '00', 'tributação normal ICMS', 'Prestação sujeito à tributação normal do ICMS');
  INSERT INTO ST (ST_ID, CODIGO, ROTULO, DESCRICAO) VALUES (2, '20', 'tributação com BC reduzida do ICMS', 'Prestação sujeito à tributação com redução de BC do ICMS');
  INSERT INTO ST (ST_ID, CODIGO, ROTULO, DESCRICAO) VALUES (3, '40', 'ICMS isenção', 'ICMS Isento, não Tributado ou diferido');
  INSERT INTO ST (ST_ID, CODIGO, ROTULO, DESCRICAO) VALUES (4, '41', 'ICMS não tributada', 'ICMS Isento, não Tributado ou diferido');
  INSERT INTO ST (ST_ID, CODIGO, ROTULO, DESCRICAO) VALUES (5, '51', 'ICMS diferido', 'ICMS Isento, não Tributado ou diferido');
  INSERT INTO ST (ST_ID, CODIGO, ROTULO, DESCRICAO) VALUES (6, '60', 'ICMS cobrado por substituição tributária', 'Tributação pelo ICMS60 - ICMS cobrado por substituição tributária. Responsabilidade do recolhimento do ICMS atribuído ao tomador ou 3º por ST');
  INSERT INTO ST (ST_ID, CODIGO, ROTULO, DESCRICAO) VALUES (7, '90', 'ICMS outros', 'ICMS Outros');
  INSERT INTO ST (ST_ID, CODIGO, ROTULO, DESCRICAO) VALUES (8, '91', 'ICMS Outra UF', 'ICMS devido à UF de origem da prestação, quando diferente da UF do emitente');
  INSERT INTO ST (ST_ID, CODIGO, ROTULO, DESCRICAO) VALUES (9, 'SN', 'ICMS Simples Nacional', 'Simples Nacional');
END^

SET TERM ; ^

ALTER SEQUENCE GEN_ST RESTART WITH 9;
