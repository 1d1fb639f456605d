/*
 * Main database (alias ZEL): Firebird 3, SQL dialect 3.
 *
 * PROJETO belongs to Varnel. ACESSO, SETOR, LOGSETOR and BLOQSET are shared
 * with the materials-request system; only the columns Varnel uses are
 * defined here. The database's default character set is WIN1252; clients
 * connect with WIN1252. Older shared databases have no default character set
 * (NONE) and hold Windows-1252 bytes all the same (tools/make-demo-db
 * --charset none|win1252 makes such variants).
 *
 * No foreign keys on purpose: the shared data holds projects whose
 * coordinator has no ACESSO row and users whose sector has no SETOR row.
 *
 * This script holds no CREATE DATABASE: tools/make-demo-db creates the
 * database and then runs it.
 */

CREATE TABLE PROJETO (
    PROJ_ANO          SMALLINT NOT NULL,
    PROJ_NUM          SMALLINT NOT NULL,
    PROJ_TIPO         SMALLINT NOT NULL,
    PROJ_COORDENADOR  VARCHAR(7),
    PROJ_DESC         BLOB SUB_TYPE TEXT,
    PROJ_DTCAD        TIMESTAMP,
    PROJ_DTINI        TIMESTAMP,
    PROJ_DTFIM        TIMESTAMP,
    PROJ_VALOR        NUMERIC(15,2),
    PROJ_PROCESSO     VARCHAR(13),
    PROJ_OBS          VARCHAR(255),
    PROJ_CODPESQUISA  VARCHAR(8),
    CONSTRAINT PK_PROJETO PRIMARY KEY (PROJ_ANO, PROJ_NUM, PROJ_TIPO)
);

/* The import looks each research code up before taking a project over. */
CREATE INDEX IX_PROJETO_CODPESQUISA ON PROJETO (PROJ_CODPESQUISA);

/* A research project is taken over once, whatever the stations importing at
   the same moment: a second row with the same code is refused, even while
   the first is not committed. Projects without a code (null or blank, as
   either system may leave it) are not bound by it.
   db/upgrade-codigo-pesquisa.sql adds it to a database made before it. */
CREATE UNIQUE INDEX UX_PROJETO_CODPESQUISA ON PROJETO
    COMPUTED BY (NULLIF(TRIM(PROJ_CODPESQUISA), ''));

/* The next number of a year and kind is the highest one plus 1: this index
   gives the highest at once, where the primary key (year, number, kind)
   would read the whole year. db/upgrade-indexes.sql adds the indexes to a
   database made before them. */
CREATE DESCENDING INDEX IX_PROJETO_ANO_TIPO_NUM ON PROJETO (PROJ_ANO, PROJ_TIPO, PROJ_NUM);

/* The registration list of a kind, in year and number order: the engine
   walks this index, so the list reads only the kind's rows, in order,
   without sorting them first. db/upgrade-indexes.sql adds it too. */
CREATE INDEX IX_PROJETO_TIPO_ANO_NUM ON PROJETO (PROJ_TIPO, PROJ_ANO, PROJ_NUM);
/* The same list from its end (Último, the rows before those shown): an
   index is walked in its own direction only. */
CREATE DESCENDING INDEX IX_PROJETO_TIPO_ANO_NUM_D ON PROJETO (PROJ_TIPO, PROJ_ANO, PROJ_NUM);

/* Users; also the coordinators of projects. ACS_SENHA holds the 8 bytes of
   the encoded password, which may include 0x00 and bytes that WIN1252 leaves
   undefined, hence OCTETS. */
CREATE TABLE ACESSO (
    ACS_MATRICULA     VARCHAR(7) NOT NULL,
    ACS_SENHA         CHAR(8) CHARACTER SET OCTETS,
    ACS_NOME          VARCHAR(80),
    ACS_NIVEL         SMALLINT,
    ACS_ATIVO         VARCHAR(1),
    ACS_SETOR         VARCHAR(12),
    ACS_LOG           TIMESTAMP,
    ACS_DTULTLOG      TIMESTAMP,
    ACS_FUNCAO        VARCHAR(60),
    ACS_DTNASC        TIMESTAMP,
    ACS_CPF           VARCHAR(11),
    ACS_ATIV          VARCHAR(4),
    ACS_SITEMA        SMALLINT,
    ACS_MODULO        SMALLINT,
    CONSTRAINT PK_ACESSO PRIMARY KEY (ACS_MATRICULA)
);

CREATE TABLE SETOR (
    SET_COD           VARCHAR(12) NOT NULL,
    SET_SIGLA         VARCHAR(30),
    SET_DESC          VARCHAR(80),
    SET_ESTOQUE       VARCHAR(1),
    CONSTRAINT PK_SETOR PRIMARY KEY (SET_COD)
);

/* Audit log: rows are only appended. LOG_COD counts from 1 within LOG_ANO. */
CREATE TABLE LOGSETOR (
    LOG_COD           INTEGER NOT NULL,
    LOG_ANO           SMALLINT NOT NULL,
    LOG_TIPO          VARCHAR(1),
    LOG_TABELA        VARCHAR(10),
    LOG_CHAVE         VARCHAR(50),
    LOG_DATA          TIMESTAMP,
    LOG_HORA          VARCHAR(8),
    LOG_LOGIN         VARCHAR(8),
    LOG_OBS           VARCHAR(150),
    CONSTRAINT PK_LOGSETOR PRIMARY KEY (LOG_ANO, LOG_COD)
);

/* Control rows of the materials-request system. Varnel reads the first row:
   BLOQ_BLOQUEADO 'B' blocks every sign-in, BLOQ_VRSPROJ is the client
   version Varnel must have. */
CREATE TABLE BLOQSET (
    BLOQ_MATERIAL     VARCHAR(9) NOT NULL,
    BLOQ_SETOR        VARCHAR(12) NOT NULL,
    BLOQ_BLOQUEADO    VARCHAR(1),
    BLOQ_DATA         TIMESTAMP,
    BLOQ_HORA         VARCHAR(8),
    BLOQ_OPERACAO     VARCHAR(10),
    BLOQ_OBS          VARCHAR(100),
    BLOQ_DIA          VARCHAR(2),
    BLOQ_VERSAO       SMALLINT,
    BLOQ_DIAINI       SMALLINT,
    BLOQ_VRSPROJ      SMALLINT,
    CONSTRAINT PK_BLOQSET PRIMARY KEY (BLOQ_MATERIAL, BLOQ_SETOR)
);

/* The server's clock: the only source of "now" for stored dates. */
SET TERM ^ ;

CREATE PROCEDURE DATASISTEMA
RETURNS (DATA TIMESTAMP)
AS
BEGIN
    DATA = CURRENT_TIMESTAMP;
    SUSPEND;
END^

SET TERM ; ^

COMMIT;
