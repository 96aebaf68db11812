/* The CT-e list screen shows the company's newest CT-e first and reads the
   older ones in pages, newest first: a descending index on the key lets each
   page be read without sorting the whole list. A second run leaves the
   index as it is. */

EXECUTE PROCEDURE PC_DDL_INDICE ('IX_CONHECIMENTO_ID_DESC',
  'CREATE DESCENDING INDEX IX_CONHECIMENTO_ID_DESC ON CONHECIMENTO (CONHECIMENTO_ID)');
