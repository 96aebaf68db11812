/* The CT-e reports read the company's numbered CT-e in the order they print
   them: by status letter, then emission date and CT-e (values report), or
   by status letter and CT-e (detailed report). These indexes of the number
   pool give the rows in that order as they are read, so the engine never
   sorts a whole report in memory. Each is created only when missing. */

EXECUTE PROCEDURE PC_DDL_INDICE ('IX_CTE_NUM_REL_VALORES',
  'CREATE INDEX IX_CTE_NUM_REL_VALORES ON CONHECIMENTO_NUM (C_STATUS, DATA_EMISSAO, CONHECIMENTO_ID)');
EXECUTE PROCEDURE PC_DDL_INDICE ('IX_CTE_NUM_REL_DETALHE',
  'CREATE INDEX IX_CTE_NUM_REL_DETALHE ON CONHECIMENTO_NUM (C_STATUS, CONHECIMENTO_ID)');
