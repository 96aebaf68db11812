/* The list screens of clients, suppliers and logistics partners show the
   last rows of their list at once (a first page) and read the whole list
   behind them: a descending index on the key lets the first page be read
   without sorting every row of the company. A second run leaves the index
   as it is. */

EXECUTE PROCEDURE PC_DDL_INDICE ('IX_CLIENTES_ID_DESC',
  'CREATE DESCENDING INDEX IX_CLIENTES_ID_DESC ON CLIENTES (CLIENTES_ID)');
