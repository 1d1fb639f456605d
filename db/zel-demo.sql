/*
 * Demonstration data of the main database (alias ZEL).
 * Runs after db/zel.sql on a WIN1252 database; this file is UTF-8 and is
 * read over a UTF8 connection (tools/make-demo-db).
 *
 * Demo users. ACS_SENHA holds the encoded password; in clear text:
 *
 *   Matricula  Name                           Level Module Sector Password
 *   ---------  -----------------------------  ----- ------ ------ --------
 *   0904417    JOSÉ CARLOS FERREIRA               0      1 3001   admin1
 *   1102387    ANA PAULA DE OLIVEIRA LIMA         1      2 1002   senha1
 *   1187654    MARIA APARECIDA DOS SANTOS         2      1 1001   senha2
 *   1203344    JOÃO BATISTA DO NASCIMENTO         2      2 1002   senha3
 *   1215678    FRANCISCA HELENA DA CONCEIÇÃO      2      3 1003   senha4
 *   1229012    ANTÔNIO MARCOS RIBEIRO             2      4 1004   senha5
 *   1312456    PAULO ROBERTO CAVALCANTI           2      2 2001   senha6
 *   1325890    CLÁUDIA REGINA MENDES              2      1 2002   senha7
 *   1339017    MARCOS ANTÔNIO GUIMARÃES           2      4 2001   senha8
 *   1341278    SEBASTIÃO ALVES DE MELO            2      3 2003   senha9
 *   1356643    TEREZINHA DE JESUS BARBOSA         2      2 2002   abc
 *   1368820    RITA DE CÁSSIA LOPES               2      4 2003   rita2012
 *   1374405    RAIMUNDO NONATO PEREIRA            2      1 2001   chave042
 *   1380961    LUCIANA SOUZA ARAÚJO               1      3 1003   chave042
 *   1391734    FERNANDA CRISTINA MOURA            2      3 4010   moura10
 *   1402258    GERALDO MAGELA FONSECA             2      2 2003   SENHA
 *
 *   Module (ACS_MODULO) is the project kind: 1 Ensino, 2 Pesquisa,
 *   3 Extensão, 4 Pós-Graduação. Level 0 or 1 opens every kind, level 2
 *   only the kind of its module; the import needs module 2.
 *   The two "chave042" users still hold the default password: signing in
 *   makes them choose a new one, confirming birth date and CPF:
 *     1374405: birth date 31/08/1966, CPF 23744051250
 *     1380961: birth date 15/12/1983, CPF 33809614777
 *   Sector 4010 (FERNANDA CRISTINA MOURA) has no SETOR row.
 *   GERALDO MAGELA FONSECA is marked inactive (ACS_ATIVO N) for the
 *   materials-request system; Varnel does not look at that flag.
 *
 * Projects: every kind from 2007 to 2012, numbered per year and kind.
 * Coordinators 1462207, 1450031 and 0987612 have no ACESSO row. Number 3
 * of 2010, Ensino, was deleted, so that year and kind runs 1, 2, 4.
 */

/* Sectors */
INSERT INTO SETOR (SET_COD, SET_SIGLA, SET_DESC, SET_ESTOQUE) VALUES ('1001', 'PROGRAD', 'Pró-Reitoria de Graduação', 'S');
INSERT INTO SETOR (SET_COD, SET_SIGLA, SET_DESC, SET_ESTOQUE) VALUES ('1002', 'PROPESQ', 'Pró-Reitoria de Pesquisa e Inovação', 'S');
INSERT INTO SETOR (SET_COD, SET_SIGLA, SET_DESC, SET_ESTOQUE) VALUES ('1003', 'PROEXC', 'Pró-Reitoria de Extensão e Cultura', 'S');
INSERT INTO SETOR (SET_COD, SET_SIGLA, SET_DESC, SET_ESTOQUE) VALUES ('1004', 'PRPG', 'Pró-Reitoria de Pós-Graduação', 'S');
INSERT INTO SETOR (SET_COD, SET_SIGLA, SET_DESC, SET_ESTOQUE) VALUES ('2001', 'CCET', 'Centro de Ciências Exatas e Tecnologia', 'S');
INSERT INTO SETOR (SET_COD, SET_SIGLA, SET_DESC, SET_ESTOQUE) VALUES ('2002', 'CCBS', 'Centro de Ciências Biológicas e da Saúde', 'S');
INSERT INTO SETOR (SET_COD, SET_SIGLA, SET_DESC, SET_ESTOQUE) VALUES ('2003', 'CCHLA', 'Centro de Ciências Humanas, Letras e Artes', 'N');
INSERT INTO SETOR (SET_COD, SET_SIGLA, SET_DESC, SET_ESTOQUE) VALUES ('3001', 'NTI', 'Núcleo de Tecnologia da Informação', 'N');

/* Users */
INSERT INTO ACESSO (ACS_MATRICULA, ACS_SENHA, ACS_NOME, ACS_NIVEL, ACS_ATIVO, ACS_SETOR, ACS_LOG, ACS_DTULTLOG,
    ACS_FUNCAO, ACS_DTNASC, ACS_CPF, ACS_ATIV, ACS_SITEMA, ACS_MODULO)
  VALUES ('0904417', x'C2C8DAA4DCC464CC', 'JOSÉ CARLOS FERREIRA', 0, 'S', '3001', '2012-12-10 08:12:40', '2012-12-10 08:12:40',
    'ANALISTA DE TECNOLOGIA DA INFORMAÇÃO', '1971-05-22', '04123698506', 'TI', 1, 1);
INSERT INTO ACESSO (ACS_MATRICULA, ACS_SENHA, ACS_NOME, ACS_NIVEL, ACS_ATIVO, ACS_SETOR, ACS_LOG, ACS_DTULTLOG,
    ACS_FUNCAO, ACS_DTNASC, ACS_CPF, ACS_ATIV, ACS_SITEMA, ACS_MODULO)
  VALUES ('1102387', x'E6CADCD0C2C464CC', 'ANA PAULA DE OLIVEIRA LIMA', 1, 'S', '1002', '2012-12-07 14:03:05', '2012-12-07 14:03:05',
    'COORDENADORA DE PROJETOS', '1975-09-03', '08754122384', 'ADM', 1, 2);
INSERT INTO ACESSO (ACS_MATRICULA, ACS_SENHA, ACS_NOME, ACS_NIVEL, ACS_ATIVO, ACS_SETOR, ACS_LOG, ACS_DTULTLOG,
    ACS_FUNCAO, ACS_DTNASC, ACS_CPF, ACS_ATIV, ACS_SITEMA, ACS_MODULO)
  VALUES ('1187654', x'E6CADCD0C2C864CC', 'MARIA APARECIDA DOS SANTOS', 2, 'S', '1001', '2012-12-06 09:47:22', '2012-12-06 09:47:22',
    'ASSISTENTE EM ADMINISTRAÇÃO', '1969-02-17', '11235813479', 'ADM', 1, 1);
INSERT INTO ACESSO (ACS_MATRICULA, ACS_SENHA, ACS_NOME, ACS_NIVEL, ACS_ATIVO, ACS_SETOR, ACS_LOG, ACS_DTULTLOG,
    ACS_FUNCAO, ACS_DTNASC, ACS_CPF, ACS_ATIV, ACS_SITEMA, ACS_MODULO)
  VALUES ('1203344', x'E6CADCD0C2CC64CC', 'JOÃO BATISTA DO NASCIMENTO', 2, 'S', '1002', '2012-11-29 16:20:51', '2012-11-29 16:20:51',
    'PROFESSOR ASSOCIADO', '1963-11-28', '20334487110', 'DOC', 1, 2);
INSERT INTO ACESSO (ACS_MATRICULA, ACS_SENHA, ACS_NOME, ACS_NIVEL, ACS_ATIVO, ACS_SETOR, ACS_LOG, ACS_DTULTLOG,
    ACS_FUNCAO, ACS_DTNASC, ACS_CPF, ACS_ATIV, ACS_SITEMA, ACS_MODULO)
  VALUES ('1215678', x'E6CADCD0C2D064CC', 'FRANCISCA HELENA DA CONCEIÇÃO', 2, 'S', '1003', '2012-12-04 10:05:33', '2012-12-04 10:05:33',
    'ASSISTENTE EM ADMINISTRAÇÃO', '1980-07-09', '31567809286', 'ADM', 1, 3);
INSERT INTO ACESSO (ACS_MATRICULA, ACS_SENHA, ACS_NOME, ACS_NIVEL, ACS_ATIVO, ACS_SETOR, ACS_LOG, ACS_DTULTLOG,
    ACS_FUNCAO, ACS_DTNASC, ACS_CPF, ACS_ATIV, ACS_SITEMA, ACS_MODULO)
  VALUES ('1229012', x'E6CADCD0C2D464CC', 'ANTÔNIO MARCOS RIBEIRO', 2, 'S', '1004', '2012-12-03 11:38:09', '2012-12-03 11:38:09',
    'SECRETÁRIO EXECUTIVO', '1977-04-14', '42901256384', 'ADM', 1, 4);
INSERT INTO ACESSO (ACS_MATRICULA, ACS_SENHA, ACS_NOME, ACS_NIVEL, ACS_ATIVO, ACS_SETOR, ACS_LOG, ACS_DTULTLOG,
    ACS_FUNCAO, ACS_DTNASC, ACS_CPF, ACS_ATIV, ACS_SITEMA, ACS_MODULO)
  VALUES ('1312456', x'E6CADCD0C2D864CC', 'PAULO ROBERTO CAVALCANTI', 2, 'S', '2001', '2012-10-18 15:42:17', '2012-10-18 15:42:17',
    'PROFESSOR ADJUNTO', '1968-12-01', '53124567480', 'DOC', 1, 2);
INSERT INTO ACESSO (ACS_MATRICULA, ACS_SENHA, ACS_NOME, ACS_NIVEL, ACS_ATIVO, ACS_SETOR, ACS_LOG, ACS_DTULTLOG,
    ACS_FUNCAO, ACS_DTNASC, ACS_CPF, ACS_ATIV, ACS_SITEMA, ACS_MODULO)
  VALUES ('1325890', x'E6CADCD0C2DC64CC', 'CLÁUDIA REGINA MENDES', 2, 'S', '2002', '2012-11-22 08:55:00', '2012-11-22 08:55:00',
    'PROFESSORA ADJUNTA', '1972-03-25', '63258901759', 'DOC', 1, 1);
INSERT INTO ACESSO (ACS_MATRICULA, ACS_SENHA, ACS_NOME, ACS_NIVEL, ACS_ATIVO, ACS_SETOR, ACS_LOG, ACS_DTULTLOG,
    ACS_FUNCAO, ACS_DTNASC, ACS_CPF, ACS_ATIV, ACS_SITEMA, ACS_MODULO)
  VALUES ('1339017', x'E6CADCD0C2E064CC', 'MARCOS ANTÔNIO GUIMARÃES', 2, 'S', '2001', '2012-09-14 17:10:26', '2012-09-14 17:10:26',
    'PROFESSOR ASSOCIADO', '1960-06-30', '73390174290', 'DOC', 1, 4);
INSERT INTO ACESSO (ACS_MATRICULA, ACS_SENHA, ACS_NOME, ACS_NIVEL, ACS_ATIVO, ACS_SETOR, ACS_LOG, ACS_DTULTLOG,
    ACS_FUNCAO, ACS_DTNASC, ACS_CPF, ACS_ATIV, ACS_SITEMA, ACS_MODULO)
  VALUES ('1341278', x'E6CADCD0C2E464CC', 'SEBASTIÃO ALVES DE MELO', 2, 'S', '2003', '2012-11-30 13:27:48', '2012-11-30 13:27:48',
    'PROFESSOR ADJUNTO', '1965-10-12', '83412785539', 'DOC', 1, 3);
INSERT INTO ACESSO (ACS_MATRICULA, ACS_SENHA, ACS_NOME, ACS_NIVEL, ACS_ATIVO, ACS_SETOR, ACS_LOG, ACS_DTULTLOG,
    ACS_FUNCAO, ACS_DTNASC, ACS_CPF, ACS_ATIV, ACS_SITEMA, ACS_MODULO)
  VALUES ('1356643', x'C2C4C6CCC0C464CC', 'TEREZINHA DE JESUS BARBOSA', 2, 'S', '2002', '2012-12-05 10:14:02', '2012-12-05 10:14:02',
    'PROFESSORA TITULAR', '1958-01-19', '93566430676', 'DOC', 1, 2);
INSERT INTO ACESSO (ACS_MATRICULA, ACS_SENHA, ACS_NOME, ACS_NIVEL, ACS_ATIVO, ACS_SETOR, ACS_LOG, ACS_DTULTLOG,
    ACS_FUNCAO, ACS_DTNASC, ACS_CPF, ACS_ATIV, ACS_SITEMA, ACS_MODULO)
  VALUES ('1368820', x'E4A4E8C2C8C062C8', 'RITA DE CÁSSIA LOPES', 2, 'S', '2003', '2012-08-21 09:01:59', '2012-08-21 09:01:59',
    'PROFESSORA ADJUNTA', '1974-08-08', '13688208161', 'DOC', 1, 4);
INSERT INTO ACESSO (ACS_MATRICULA, ACS_SENHA, ACS_NOME, ACS_NIVEL, ACS_ATIVO, ACS_SETOR, ACS_LOG, ACS_DTULTLOG,
    ACS_FUNCAO, ACS_DTNASC, ACS_CPF, ACS_ATIV, ACS_SITEMA, ACS_MODULO)
  VALUES ('1374405', x'C6D0C2D8CAC068C8', 'RAIMUNDO NONATO PEREIRA', 2, 'S', '2001', NULL, NULL,
    'PROFESSOR ASSISTENTE', '1966-08-31', '23744051250', 'DOC', 1, 1);
INSERT INTO ACESSO (ACS_MATRICULA, ACS_SENHA, ACS_NOME, ACS_NIVEL, ACS_ATIVO, ACS_SETOR, ACS_LOG, ACS_DTULTLOG,
    ACS_FUNCAO, ACS_DTNASC, ACS_CPF, ACS_ATIV, ACS_SITEMA, ACS_MODULO)
  VALUES ('1380961', x'C6D0C2D8CAC068C8', 'LUCIANA SOUZA ARAÚJO', 1, 'S', '1003', NULL, NULL,
    'TÉCNICA EM ASSUNTOS EDUCACIONAIS', '1983-12-15', '33809614777', 'ADM', 1, 3);
INSERT INTO ACESSO (ACS_MATRICULA, ACS_SENHA, ACS_NOME, ACS_NIVEL, ACS_ATIVO, ACS_SETOR, ACS_LOG, ACS_DTULTLOG,
    ACS_FUNCAO, ACS_DTNASC, ACS_CPF, ACS_ATIV, ACS_SITEMA, ACS_MODULO)
  VALUES ('1391734', x'DABCEAC8C2C460CC', 'FERNANDA CRISTINA MOURA', 2, 'S', '4010', '2012-10-02 14:44:10', '2012-10-02 14:44:10',
    'PROFESSORA ASSISTENTE', '1979-05-02', '43917342570', 'DOC', 1, 3);
INSERT INTO ACESSO (ACS_MATRICULA, ACS_SENHA, ACS_NOME, ACS_NIVEL, ACS_ATIVO, ACS_SETOR, ACS_LOG, ACS_DTULTLOG,
    ACS_FUNCAO, ACS_DTNASC, ACS_CPF, ACS_ATIV, ACS_SITEMA, ACS_MODULO)
  VALUES ('1402258', x'A614382004C464CC', 'GERALDO MAGELA FONSECA', 2, 'N', '2003', '2011-06-17 10:30:00', '2011-06-17 10:30:00',
    'PROFESSOR ADJUNTO', '1955-09-21', '54022583681', 'DOC', 1, 2);

/* Projects */
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2007, 1, 1, '1339017', 'Programa de monitoria nas disciplinas de Cálculo I e Cálculo II.
Atende os alunos dos cursos de Engenharia Civil e Licenciatura em Matemática.
Seis monitores bolsistas, com 12 horas semanais cada.',
    '2007-02-21', '2007-03-05', '2007-12-14', 18450.00, '2310082200711', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2007, 2, 1, '1325890', 'Laboratório de Ensino de Química Geral.
Aquisição de vidraria e reagentes para as aulas práticas do primeiro ano.
Elaboração de roteiros de experimentos com descarte seguro de resíduos.',
    '2007-03-16', '2007-04-02', '2007-11-30', 9780.35, '2310172200740', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2007, 1, 2, '1356643', 'Qualidade da água dos açudes do semiárido.
Coleta trimestral em doze açudes da bacia do Rio Jaguaribe.
Análises físico-químicas e microbiológicas; relatório às prefeituras.',
    '2007-02-07', '2007-03-01', '2008-02-29', 42600.80, '2310315200769', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2007, 2, 2, '1312456', 'Modelagem computacional de escoamentos em meios porosos.
Desenvolvimento de um simulador de elementos finitos para aquíferos.',
    '2007-04-17', '2007-05-14', '2008-12-19', 31250.00, '2310511200798', 'Projeto aprovado no edital interno de 2007.');
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2007, 1, 3, '1341278', 'Alfabetização de jovens e adultos na zona rural.
Turmas noturnas em quatro distritos, com alunos de Pedagogia como educadores.
Material didático produzido a partir do cotidiano das comunidades.',
    '2007-01-31', '2007-02-12', '2007-12-07', 15300.40, '2310760200727', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2007, 2, 3, '1391734', 'Cursinho pré-vestibular comunitário.
Aulas aos sábados para estudantes da rede pública estadual.',
    '2007-02-21', '2007-03-10', '2007-12-15', 7850.00, '2311062200756', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2007, 1, 4, '1368820', 'Especialização em Gestão Pública.
Curso de 420 horas para servidores municipais da região.
Duas turmas de quarenta alunos, com aulas quinzenais.',
    '2007-07-15', '2007-08-06', '2009-02-27', 96400.00, '2311417200785', 'Convênio com a Associação dos Municípios.');
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2008, 1, 1, '1374405', 'Formação de tutores para educação a distância.
Oficinas sobre o ambiente virtual de aprendizagem e mediação pedagógica.
Público: professores e alunos de pós-graduação dos polos presenciais.',
    '2008-02-05', '2008-03-03', '2008-12-12', 12730.60, '2311825200814', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2008, 2, 1, '1339017', 'Material didático para o ensino de Física Experimental.
Montagem de kits de mecânica e ondulatória de baixo custo.',
    '2008-03-26', '2008-04-07', '2008-11-28', 8420.15, '2311876200843', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2008, 1, 2, '1356643', 'Biodiversidade de abelhas nativas da caatinga.
Levantamento das espécies sem ferrão em três unidades de conservação.
Formação de um meliponário didático no campus.',
    '2008-02-01', '2008-02-18', '2009-08-31', 38975.25, '2311980200872', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2008, 2, 2, '1325890', 'Síntese de nanopartículas de prata por rota verde.
Uso de extratos vegetais como agentes redutores.
Avaliação da atividade antimicrobiana dos materiais obtidos.',
    '2008-02-10', '2008-03-03', '2010-02-26', 54300.00, '2312137200801', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2008, 3, 2, '1312456', 'Análise de séries temporais de precipitação no Ceará.
Modelos estatísticos para previsão de secas em escala municipal.',
    '2008-05-06', '2008-06-02', '2009-06-30', 22140.90, '2312347200830', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2008, 1, 3, '1462207', 'Saúde bucal nas escolas municipais.
Escovação supervisionada e palestras para crianças de 6 a 12 anos.
Triagem e encaminhamento à clínica-escola de Odontologia.',
    '2008-03-05', '2008-03-17', '2008-12-05', 11870.00, '2312610200859', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2008, 2, 3, '1341278', 'Oficinas de música para crianças.
Iniciação musical com flauta doce e percussão em duas associações de bairro.',
    '2008-03-15', '2008-04-01', '2008-12-19', 6540.75, '2312926200888', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2008, 1, 4, '1368820', 'Mestrado em Ensino de Ciências: aulas de campo.
Custeio de transporte e diárias das atividades de campo das disciplinas obrigatórias.',
    '2008-02-17', '2008-03-10', '2008-12-12', 27800.00, '2313295200817', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2008, 2, 4, '1325890', 'Especialização em Saúde da Família.
Curso semipresencial para médicos, enfermeiros e dentistas da rede básica.
Trabalho de conclusão voltado aos problemas do território de cada equipe.',
    '2008-07-08', '2008-08-04', '2010-03-31', 118250.40, '2313717200846', 'Recursos do convênio com a Secretaria Estadual da Saúde.');
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2009, 1, 1, '1339017', 'Tutoria para ingressantes das Engenharias.
Acompanhamento dos alunos do primeiro semestre por veteranos bolsistas.
Meta: reduzir a reprovação em Cálculo I e Física I.',
    '2009-02-18', '2009-03-02', '2009-12-11', 14320.00, '2313782200975', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2009, 2, 1, '1341278', 'Revisão do projeto pedagógico do curso de Letras.
Seminários com docentes, discentes e egressos.',
    '2009-04-17', '2009-05-04', '2009-10-30', 3950.50, '2313900200904', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2009, 1, 2, '1312456', 'Potencial de energia eólica no litoral oeste.
Instalação de duas torres anemométricas e tratamento dos dados de vento.
Parceria com o Instituto Federal local.',
    '2009-02-22', '2009-03-16', '2011-03-15', 67890.12, '2314071200933', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2009, 2, 2, '1356643', 'Plantas medicinais utilizadas em comunidades quilombolas.
Levantamento etnobotânico e identificação do material em herbário.',
    '2009-03-05', '2009-04-01', '2010-09-30', 25400.00, '2314295200962', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2009, 1, 3, '1402258', 'Inclusão digital para idosos.
Cursos de informática básica no laboratório do campus, em horário vespertino.
Monitores voluntários do curso de Computação.',
    '2009-02-25', '2009-03-09', '2009-12-18', 9200.00, '2314572200991', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2009, 2, 3, '1374405', 'Feira de ciências regional.
Apoio à organização da feira e premiação dos trabalhos das escolas públicas.',
    '2009-07-17', '2009-08-03', '2009-11-27', 13675.30, '2314902200920', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2009, 3, 3, '1391734', 'Assessoria a cooperativas de catadores de materiais recicláveis.
Formação em gestão, segurança do trabalho e comercialização.
Acompanhamento mensal das três cooperativas da cidade.',
    '2009-03-22', '2009-04-13', '2010-04-12', 18980.00, '2315285200949', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2009, 1, 4, '1368820', 'Doutorado interinstitucional em Educação.
Formação de quinze docentes da instituição em parceria com universidade do Sudeste.
Custeio de passagens, diárias e missões de estudo.',
    '2009-07-07', '2009-08-03', '2013-07-31', 245600.00, '2315721200978', 'Programa aprovado pela agência federal de fomento.');
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2010, 1, 1, '1374405', 'Laboratório de informática aplicado ao ensino.
Atualização de vinte estações e instalação de software livre para as aulas.',
    '2010-02-17', '2010-03-01', '2010-12-10', 21500.00, '2315800201007', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2010, 2, 1, '1325890', 'Monitoria em Anatomia Humana.
Horários extras de estudo no laboratório de peças anatômicas.
Produção de um atlas fotográfico para uso dos alunos.',
    '2010-02-19', '2010-03-08', '2010-12-03', 11240.65, '2315932201036', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2010, 4, 1, '1341278', 'Ensino de Libras para as licenciaturas.
Oferta da disciplina em turmas extras, com intérprete e material em vídeo.',
    '2010-07-11', '2010-08-02', '2010-12-17', 7300.00, '2316117201065', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2010, 1, 2, '1312456', 'Mapeamento geológico da região do Cariri.
Levantamento de campo, análise petrográfica e base cartográfica digital.',
    '2010-01-26', '2010-02-22', '2012-02-21', 48750.00, '2316355201094', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2010, 2, 2, '1450031', 'Resistência a antimicrobianos em bactérias de ambiente hospitalar.
Coleta em três hospitais públicos e testes de sensibilidade.
Sequenciamento dos genes de resistência mais frequentes.',
    '2010-03-24', '2010-04-05', '2011-12-16', 35180.45, '2316646201023', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2010, 3, 2, '1356643', 'Dinâmica populacional do caranguejo-uçá no estuário do Rio Coreaú.
Amostragens mensais e estimativa do período de defeso.',
    '2010-04-16', '2010-05-03', '2011-11-30', 19860.00, '2316990201052', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2010, 1, 3, '1341278', 'Teatro na comunidade.
Oficinas de teatro com jovens de bairros da periferia.
Montagem de um espetáculo apresentado na semana de cultura.',
    '2010-02-21', '2010-03-15', '2010-12-10', 12650.20, '2317387201081', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2010, 2, 3, '1391734', 'Educação ambiental nas escolas de ensino fundamental.
Oficinas sobre resíduos sólidos, água e arborização urbana.',
    '2010-03-09', '2010-04-05', '2010-11-26', 8900.00, '2317427201010', 'Prorrogado até dezembro por decisão da Pró-Reitoria.');
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2010, 1, 4, '1339017', 'Especialização em Engenharia de Segurança do Trabalho.
Curso de 600 horas, com aulas às sextas-feiras e aos sábados.
Visitas técnicas a indústrias da região metropolitana.',
    '2010-02-17', '2010-03-01', '2011-08-31', 132400.00, '2317520201039', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2010, 2, 4, '1339017', 'Mestrado profissional em Matemática em rede.
Apoio às aulas presenciais do polo e às avaliações nacionais de qualificação.',
    '2010-07-16', '2010-08-02', '2012-07-31', 58700.90, '2317666201068', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2011, 1, 1, '1325890', 'Programa de iniciação à docência em Química.
Bolsistas das licenciaturas atuando em duas escolas estaduais.
Planejamento conjunto com os professores supervisores.',
    '2011-02-07', '2011-03-01', '2012-02-29', 24680.00, '2317865201197', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2011, 2, 1, '1374405', 'Nivelamento em matemática básica.
Curso intensivo de quarenta horas para ingressantes.',
    '2011-02-15', '2011-03-14', '2011-07-08', 6120.30, '2318117201126', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2011, 1, 2, '1312456', 'Eficiência energética em edificações públicas.
Auditoria energética de cinco prédios do campus.
Proposta de retrofit da iluminação e da climatização.',
    '2011-02-02', '2011-02-14', '2012-12-14', 41235.70, '2318422201155', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2011, 2, 2, '1341278', 'Memória oral dos trabalhadores das salinas.
Entrevistas gravadas, transcrição e organização de acervo digital.',
    '2011-03-18', '2011-04-04', '2012-04-03', 16900.00, '2318780201184', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2011, 3, 2, '1203344', 'Genética de populações de tilápia em pisciculturas familiares.
Marcadores moleculares para orientar o manejo reprodutivo.
Cursos para os produtores ao final de cada etapa.',
    '2011-04-10', '2011-05-02', '2013-04-30', 29450.55, '2319191201113', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2011, 1, 3, '0987612', 'Núcleo de prática jurídica: atendimento gratuito à população.
Orientação em direito de família e do consumidor por alunos supervisionados.',
    '2011-02-08', '2011-03-07', '2011-12-09', 10500.00, '2319245201142', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2011, 2, 3, '1391734', 'Horta comunitária e alimentação saudável.
Implantação de horta em uma associação de moradores.
Oficinas de aproveitamento integral dos alimentos.',
    '2011-03-09', '2011-03-21', '2011-11-25', 5780.25, '2319352201171', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2011, 3, 3, '1356643', 'Prevenção e controle do diabetes na atenção básica.
Rastreamento em feiras de saúde e grupos educativos mensais.',
    '2011-07-15', '2011-08-01', '2012-07-31', 14200.00, '2319512201100', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2011, 1, 4, '1368820', 'Especialização em Docência do Ensino Superior.
Turma destinada a professores substitutos e recém-contratados.',
    '2011-02-10', '2011-03-04', '2012-06-29', 76500.00, '2319725201129', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2011, 2, 4, '1356643', 'Mestrado acadêmico em Ciências Ambientais.
Custeio do processo seletivo e das bancas de defesa de 2011.
Vinda de membros externos das bancas.',
    '2011-02-02', '2011-03-01', '2011-12-16', 21340.80, '2319991201158', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2012, 1, 1, '1339017', 'Reestruturação dos laboratórios de Física.
Compra de osciloscópios, fontes e sensores para as turmas de Física II e III.',
    '2012-02-22', '2012-03-05', '2012-12-14', 36720.00, '2320310201287', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2012, 2, 1, '1374405', 'Ensino de programação para calouros.
Maratona semanal de exercícios com correção automática.
Aberta aos alunos de todos os cursos do Centro.',
    '2012-02-24', '2012-03-12', '2012-07-06', 4860.40, '2320682201216', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2012, 3, 1, '1325890', 'Monitoria em Bioquímica.
Plantões de dúvidas e listas de exercícios comentadas.',
    '2012-07-15', '2012-08-06', '2012-12-14', 9935.00, '2321107201245', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2012, 1, 2, '1312456', 'Sensoriamento remoto da cobertura vegetal da caatinga.
Séries de imagens de satélite de 1990 a 2012 e validação em campo.
Mapas de desmatamento entregues aos órgãos ambientais.',
    '2012-01-31', '2012-02-27', '2014-02-26', 52980.00, '2321175201274', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2012, 2, 2, '1325890', 'Compostos bioativos de frutos do cerrado.
Extração, caracterização química e atividade antioxidante.',
    '2012-03-21', '2012-04-02', '2013-10-31', 33475.15, '2321296201203', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2012, 1, 3, '1341278', 'Rádio universitária comunitária.
Programas semanais produzidos por estudantes e moradores do entorno.
Capacitação em locução, roteiro e edição de áudio.',
    '2012-03-02', '2012-03-19', '2012-12-14', 17300.00, '2321470201232', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2012, 2, 3, '1402258', 'Universidade aberta à terceira idade.
Oficinas de informática, atividade física e memória.',
    '2012-02-12', '2012-03-05', '2012-11-30', 11025.60, '2321697201261', 'Aguardando prestação de contas.');
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2012, 1, 4, '1368820', 'Especialização em Educação Especial Inclusiva.
Curso para professores da rede municipal, com estágio supervisionado.
Atendimento educacional especializado e tecnologia assistiva.',
    '2012-02-11', '2012-03-09', '2013-08-30', 88900.00, '2321977201290', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2012, 2, 4, '1356643', 'Residência multiprofissional em saúde da família.
Bolsas e preceptoria para enfermagem, nutrição, psicologia e fisioterapia.',
    '2012-02-18', '2012-03-01', '2014-02-28', 154320.75, '2322310201219', NULL);
INSERT INTO PROJETO (PROJ_ANO, PROJ_NUM, PROJ_TIPO, PROJ_COORDENADOR, PROJ_DESC, PROJ_DTCAD, PROJ_DTINI, PROJ_DTFIM,
    PROJ_VALOR, PROJ_PROCESSO, PROJ_OBS)
  VALUES (2012, 3, 4, '1339017', 'Mestrado em Engenharia Civil.
Implantação do programa: laboratório de estruturas e acervo bibliográfico.',
    '2012-07-20', '2012-08-06', '2014-07-31', 47600.00, '2322696201248', 'Aprovado pelo Conselho de Ensino, Pesquisa e Extensão.');

/* Audit log of earlier years */
INSERT INTO LOGSETOR (LOG_COD, LOG_ANO, LOG_TIPO, LOG_TABELA, LOG_CHAVE, LOG_DATA, LOG_HORA, LOG_LOGIN, LOG_OBS)
  VALUES (1, 2010, 'I', 'Projeto', '2010-1-1', '2010-02-15', '10:3:44', '1187654', 'Projetos de ');
INSERT INTO LOGSETOR (LOG_COD, LOG_ANO, LOG_TIPO, LOG_TABELA, LOG_CHAVE, LOG_DATA, LOG_HORA, LOG_LOGIN, LOG_OBS)
  VALUES (2, 2010, 'I', 'Projeto', '2010-3-1', '2010-03-01', '9:12:5', '1187654', 'Projetos de ');
INSERT INTO LOGSETOR (LOG_COD, LOG_ANO, LOG_TIPO, LOG_TABELA, LOG_CHAVE, LOG_DATA, LOG_HORA, LOG_LOGIN, LOG_OBS)
  VALUES (3, 2010, 'I', 'Projeto', '2010-4-1', '2010-07-20', '14:51:30', '1187654', 'Projetos de ');
INSERT INTO LOGSETOR (LOG_COD, LOG_ANO, LOG_TIPO, LOG_TABELA, LOG_CHAVE, LOG_DATA, LOG_HORA, LOG_LOGIN, LOG_OBS)
  VALUES (4, 2010, 'E', 'MATERIAL', '2010-3-1', '2010-07-26', '15:4:9', '1187654', 'Material Fracionado...');
INSERT INTO LOGSETOR (LOG_COD, LOG_ANO, LOG_TIPO, LOG_TABELA, LOG_CHAVE, LOG_DATA, LOG_HORA, LOG_LOGIN, LOG_OBS)
  VALUES (1, 2011, 'I', 'Projeto', '2011-1-1', '2011-02-21', '10:47:33', '1187654', 'Projetos de ');
INSERT INTO LOGSETOR (LOG_COD, LOG_ANO, LOG_TIPO, LOG_TABELA, LOG_CHAVE, LOG_DATA, LOG_HORA, LOG_LOGIN, LOG_OBS)
  VALUES (2, 2011, 'A', 'Projeto', '2011-1-1', '2011-02-22', '8:5:7', '1187654', 'Projetos de ');
INSERT INTO LOGSETOR (LOG_COD, LOG_ANO, LOG_TIPO, LOG_TABELA, LOG_CHAVE, LOG_DATA, LOG_HORA, LOG_LOGIN, LOG_OBS)
  VALUES (1, 2012, 'I', 'Projeto', '2012-1-2', '2012-02-13', '11:2:54', '1203344', 'Projetos de ');
INSERT INTO LOGSETOR (LOG_COD, LOG_ANO, LOG_TIPO, LOG_TABELA, LOG_CHAVE, LOG_DATA, LOG_HORA, LOG_LOGIN, LOG_OBS)
  VALUES (2, 2012, 'I', 'Projeto', '2012-1-4', '2012-02-24', '14:30:0', '1229012', 'Projetos de ');
INSERT INTO LOGSETOR (LOG_COD, LOG_ANO, LOG_TIPO, LOG_TABELA, LOG_CHAVE, LOG_DATA, LOG_HORA, LOG_LOGIN, LOG_OBS)
  VALUES (3, 2012, 'A', 'Projeto', '2012-2-3', '2012-12-03', '16:18:20', '1215678', 'Projetos de ');

/* Control row of the materials-request system: not blocked, client version 1. */
INSERT INTO BLOQSET (BLOQ_MATERIAL, BLOQ_SETOR, BLOQ_BLOQUEADO, BLOQ_DATA, BLOQ_HORA, BLOQ_OPERACAO, BLOQ_OBS,
    BLOQ_DIA, BLOQ_VERSAO, BLOQ_DIAINI, BLOQ_VRSPROJ)
  VALUES ('000000000', '3001', 'N', '2012-12-03', '18:30:0', 'INVENTARIO', 'Liberado após o inventário anual do almoxarifado.',
    '03', 12, 1, 1);

COMMIT;
