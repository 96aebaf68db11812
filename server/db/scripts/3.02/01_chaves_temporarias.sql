/* Keys of a selection (the quotes, manifests and lines a list or report was
   asked for) beyond what an IN list of parameters holds: the call writes
   them here, numbered per list, and its statement reads them back. The rows
   belong to the call's own transaction and go at its end. */

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TMP_CHAVES')) THEN
    EXECUTE STATEMENT 'CREATE GLOBAL TEMPORARY TABLE TMP_CHAVES (
                         LISTA       INTEGER NOT NULL,
                         CHAVE       BIGINT,
                         CHAVE_TEXTO VARCHAR(30)
                       ) ON COMMIT DELETE ROWS';
END^

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_TMP_CHAVES')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_TMP_CHAVES ON TMP_CHAVES (LISTA, CHAVE)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_TMP_CHAVES_TEXTO')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_TMP_CHAVES_TEXTO ON TMP_CHAVES (LISTA, CHAVE_TEXTO)';
END^

SET TERM ; ^
