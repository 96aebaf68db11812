/* Unit prices and rates kept with the decimals a carrier uses for them:
   the price per litre of an oil change (38,459), the value per axle of a
   toll passage (7,455) and the rates of a price table per kilogram and per
   kilometre (6,5432) move from the money domain, which holds two decimals,
   to D_DECIMAL, in their places among the columns; they travel as JSON
   numbers from now on. The totals, instalments and payables they make stay
   money.

   Firebird cannot widen the scale of a NUMERIC(18,2) in place, so
   PC_DDL_COLUNA_DOMINIO moves a column's values through a new column: add
   it, copy the values, put it in the old one's place, drop the old one and
   give the new one its name. Each step is committed on its own, and the
   procedure reads first where an earlier run stopped, so a run stopped
   half-way runs again whole and loses no value (until the old column is
   dropped its values are in both). A trigger, procedure or view that reads
   the old column makes its drop fail with the engine's message naming it,
   and the upgrade stops there with both columns in place. */

SET TERM ^ ;

CREATE OR ALTER PROCEDURE PC_DDL_COLUNA_DOMINIO (TABELA VARCHAR(63), COLUNA VARCHAR(63), DOMINIO VARCHAR(63)) AS
DECLARE VARIABLE NOVA VARCHAR(63);
DECLARE VARIABLE ANTIGA_EXISTE SMALLINT;
DECLARE VARIABLE NOVA_EXISTE SMALLINT;
DECLARE VARIABLE DOMINIO_ATUAL VARCHAR(63);
DECLARE VARIABLE POSICAO INTEGER;
BEGIN
  NOVA = COLUNA || '_N';
  DOMINIO_ATUAL = NULL;
  POSICAO = NULL;
  SELECT TRIM(RDB$FIELD_SOURCE), RDB$FIELD_POSITION FROM RDB$RELATION_FIELDS
    WHERE RDB$RELATION_NAME = :TABELA AND RDB$FIELD_NAME = :COLUNA
    INTO :DOMINIO_ATUAL, :POSICAO;
  ANTIGA_EXISTE = IIF(DOMINIO_ATUAL IS NULL, 0, 1);
  NOVA_EXISTE = IIF(EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                            WHERE RDB$RELATION_NAME = :TABELA AND RDB$FIELD_NAME = :NOVA), 1, 0);
  /* already moved */
  IF (ANTIGA_EXISTE = 1 AND NOVA_EXISTE = 0 AND DOMINIO_ATUAL = DOMINIO) THEN
    EXIT;
  IF (ANTIGA_EXISTE = 1) THEN
  BEGIN
    IF (NOVA_EXISTE = 0) THEN
      EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' ADD ' || NOVA || ' ' || DOMINIO WITH AUTONOMOUS TRANSACTION;
    EXECUTE STATEMENT 'UPDATE ' || TABELA || ' SET ' || NOVA || ' = ' || COLUNA WITH AUTONOMOUS TRANSACTION;
    EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' ALTER ' || NOVA || ' POSITION ' || (POSICAO + 1)
      WITH AUTONOMOUS TRANSACTION;
    EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' DROP ' || COLUNA WITH AUTONOMOUS TRANSACTION;
  END
  IF (ANTIGA_EXISTE = 1 OR NOVA_EXISTE = 1) THEN
    EXECUTE STATEMENT 'ALTER TABLE ' || TABELA || ' ALTER ' || NOVA || ' TO ' || COLUNA WITH AUTONOMOUS TRANSACTION;
END^

SET TERM ; ^

COMMIT;

EXECUTE PROCEDURE PC_DDL_COLUNA_DOMINIO('VEIC_OLEO', 'VALOR_UNIT', 'D_DECIMAL');
COMMIT;
EXECUTE PROCEDURE PC_DDL_COLUNA_DOMINIO('PEDAGIO_DET', 'VALOR_EIXO', 'D_DECIMAL');
COMMIT;
EXECUTE PROCEDURE PC_DDL_COLUNA_DOMINIO('PRECOS', 'FRETE_PESO', 'D_DECIMAL');
COMMIT;
EXECUTE PROCEDURE PC_DDL_COLUNA_DOMINIO('PRECOS', 'DESP_ADICIONAL', 'D_DECIMAL');
COMMIT;
