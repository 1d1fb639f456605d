/*
 * Adds to an existing main database the indexes Varnel's numbering, its
 * registration list and the research import rely on; an index already there is left as it is, so the
 * script can run more than once. With the database in use by both systems:
 *
 *   isql-fb -user SYSDBA -password ... host:/path/zel.fdb -i db/upgrade-indexes.sql
 */
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_PROJETO_CODPESQUISA')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_PROJETO_CODPESQUISA ON PROJETO (PROJ_CODPESQUISA)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_PROJETO_ANO_TIPO_NUM')) THEN
    EXECUTE STATEMENT 'CREATE DESCENDING INDEX IX_PROJETO_ANO_TIPO_NUM ON PROJETO (PROJ_ANO, PROJ_TIPO, PROJ_NUM)';
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_PROJETO_TIPO_ANO_NUM')) THEN
    EXECUTE STATEMENT 'CREATE INDEX IX_PROJETO_TIPO_ANO_NUM ON PROJETO (PROJ_TIPO, PROJ_ANO, PROJ_NUM)';
END^
SET TERM ; ^
COMMIT;
