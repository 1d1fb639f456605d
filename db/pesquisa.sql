/*
 * Research-projects database (alias Dbprav): Firebird 3, SQL dialect 3.
 *
 * The tables belong to the research office's own system; Varnel only reads
 * them, in the import of research projects. Only the columns Varnel knows
 * are defined here. Default character set WIN1252; clients connect with WIN1252.
 *
 * RECURSOS has no primary key: the research office's data holds the same
 * RH_COD more than once.
 *
 * This script holds no CREATE DATABASE: tools/make-demo-db creates the
 * database and then runs it.
 */

/* Research projects. The first four characters of PQ_COD are the year. */
CREATE TABLE PROJPQ (
    PQ_COD            VARCHAR(8) NOT NULL,
    PQ_COORD          VARCHAR(12),
    PQ_TIPO           VARCHAR(3),
    PQ_DTINI          TIMESTAMP,
    PQ_DTFIM          TIMESTAMP,
    PQ_SUBAREA        VARCHAR(9),
    PQ_DESC           BLOB SUB_TYPE TEXT,
    PQ_SIT            VARCHAR(3),
    PQ_CHAVE1         VARCHAR(60),
    PQ_CHAVE2         VARCHAR(60),
    PQ_CHAVE3         VARCHAR(60),
    PQ_RESUMO         BLOB SUB_TYPE TEXT,
    PQ_TOTPREV        NUMERIC(15,2),
    PQ_TOTLIB         NUMERIC(15,2),
    PQ_OBS            VARCHAR(120),
    PQ_SITSEQ         VARCHAR(3),
    CONSTRAINT PK_PROJPQ PRIMARY KEY (PQ_COD)
);

/* People of the research office; PROJPQ.PQ_COORD refers to RH_COD. */
CREATE TABLE RECURSOS (
    RH_COD            VARCHAR(12),
    RH_NOME           VARCHAR(80),
    RH_TIPO           VARCHAR(2),
    RH_TITULO         VARCHAR(3),
    RH_SUBUNID        VARCHAR(12),
    RH_CH             VARCHAR(2),
    RH_RG             VARCHAR(60),
    RH_CPF            VARCHAR(11),
    RH_BANC           VARCHAR(5),
    RH_AGE            VARCHAR(5),
    RH_CONTA          VARCHAR(15),
    RH_GERAD          VARCHAR(1)
);

COMMIT;
