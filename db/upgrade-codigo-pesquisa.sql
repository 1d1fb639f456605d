/*
 * Adds to an existing main database the unique index that keeps a research
 * project from being taken over twice (two stations importing at once).
 * Run it with the database in use by both systems:
 *
 *   isql-fb -user SYSDBA -password ... host:/path/zel.fdb -i db/upgrade-codigo-pesquisa.sql
 *
 * When some research code is already held by more than one project, the
 * script lists those projects and stops without changing anything: decide
 * which row stays (the sibling system may refer to either), delete the
 * others by hand and run it again. An index already there is left as it is.
 */
SET BAIL ON;

SELECT P.PROJ_CODPESQUISA, P.PROJ_ANO, P.PROJ_NUM, P.PROJ_TIPO, P.PROJ_DTCAD
  FROM PROJETO P
 WHERE NULLIF(TRIM(P.PROJ_CODPESQUISA), '') IN (
         SELECT NULLIF(TRIM(D.PROJ_CODPESQUISA), '')
           FROM PROJETO D
          WHERE NULLIF(TRIM(D.PROJ_CODPESQUISA), '') IS NOT NULL
          GROUP BY 1
         HAVING COUNT(*) > 1)
 ORDER BY 1, 2, 3, 4;

/* With a code held twice (listed above) the index cannot be made: the
   server refuses it with "attempt to store duplicate value", isql stops
   (status 1) and nothing is changed. */
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'UX_PROJETO_CODPESQUISA')) THEN
    EXECUTE STATEMENT 'CREATE UNIQUE INDEX UX_PROJETO_CODPESQUISA ON PROJETO COMPUTED BY (NULLIF(TRIM(PROJ_CODPESQUISA), ''''))';
END^
SET TERM ; ^
COMMIT;
