/*
 * Demonstration data of the research-projects database (alias Dbprav).
 * Runs after db/pesquisa.sql on a WIN1252 database; this file is UTF-8 and
 * is read over a UTF8 connection (tools/make-demo-db).
 *
 * What the import of research projects makes of it, on the demo main
 * database (the import reads projects ending on or after 1 January 2010,
 * joined to RECURSOS, whose coordinator is an ACESSO user):
 *   - 1312456 has two RECURSOS rows, so each of his projects comes twice;
 *   - 20090021 is coded 2009 but starts in 2010;
 *   - 20090033 ends exactly on 1 January 2010;
 *   - 20100017 has no start date, planned total or remark;
 *   - 20110019 has no remark;
 *   - 20120010 has no end date;
 *   - 2041187, 1450031, 2055320 and EXT0348 are researchers without an
 *     ACESSO row;
 *   - 1229012 is a user but has no RECURSOS row;
 *   - 20070003, 20080007 and 20090004 ended before 2010.
 */

/* Researchers */
INSERT INTO RECURSOS (RH_COD, RH_NOME, RH_TIPO, RH_TITULO, RH_SUBUNID, RH_CH, RH_RG, RH_CPF, RH_BANC, RH_AGE, RH_CONTA, RH_GERAD)
  VALUES ('1312456', 'PAULO ROBERTO CAVALCANTI', 'DO', 'DR', 'DEC', '40', '96002154873 SSP/CE', '53124567480', '001', '0745', '23847-1', 'S');
INSERT INTO RECURSOS (RH_COD, RH_NOME, RH_TIPO, RH_TITULO, RH_SUBUNID, RH_CH, RH_RG, RH_CPF, RH_BANC, RH_AGE, RH_CONTA, RH_GERAD)
  VALUES ('1312456', 'PAULO ROBERTO CAVALCANTI', 'CO', 'DR', 'PPGEC', '20', '96002154873 SSP/CE', '53124567480', '001', '0745', '23847-1', 'N');
INSERT INTO RECURSOS (RH_COD, RH_NOME, RH_TIPO, RH_TITULO, RH_SUBUNID, RH_CH, RH_RG, RH_CPF, RH_BANC, RH_AGE, RH_CONTA, RH_GERAD)
  VALUES ('1356643', 'TEREZINHA DE JESUS BARBOSA', 'DO', 'DR', 'DBIO', '40', '8901234 SSP/PI', '93566430676', '104', '1559', '00012874-3', 'S');
INSERT INTO RECURSOS (RH_COD, RH_NOME, RH_TIPO, RH_TITULO, RH_SUBUNID, RH_CH, RH_RG, RH_CPF, RH_BANC, RH_AGE, RH_CONTA, RH_GERAD)
  VALUES ('1325890', 'CLÁUDIA REGINA MENDES', 'DO', 'DR', 'DQUI', '40', '94001187622 SSP/CE', '63258901759', '001', '3516', '9912-X', 'S');
INSERT INTO RECURSOS (RH_COD, RH_NOME, RH_TIPO, RH_TITULO, RH_SUBUNID, RH_CH, RH_RG, RH_CPF, RH_BANC, RH_AGE, RH_CONTA, RH_GERAD)
  VALUES ('1203344', 'JOÃO BATISTA DO NASCIMENTO', 'DO', 'DR', 'DZOO', '40', '2003344 SSP/RN', '20334487110', '237', '0481', '0045671-2', 'S');
INSERT INTO RECURSOS (RH_COD, RH_NOME, RH_TIPO, RH_TITULO, RH_SUBUNID, RH_CH, RH_RG, RH_CPF, RH_BANC, RH_AGE, RH_CONTA, RH_GERAD)
  VALUES ('1341278', 'SEBASTIÃO ALVES DE MELO', 'DO', 'MS', 'DHIS', '40', '91008823411 SSP/CE', '83412785539', '001', '0745', '41022-5', 'S');
INSERT INTO RECURSOS (RH_COD, RH_NOME, RH_TIPO, RH_TITULO, RH_SUBUNID, RH_CH, RH_RG, RH_CPF, RH_BANC, RH_AGE, RH_CONTA, RH_GERAD)
  VALUES ('1374405', 'RAIMUNDO NONATO PEREIRA', 'DO', 'MS', 'DFIS', '40', '3374405 SSP/MA', '23744051250', '104', '0033', '00098452-0', 'S');
INSERT INTO RECURSOS (RH_COD, RH_NOME, RH_TIPO, RH_TITULO, RH_SUBUNID, RH_CH, RH_RG, RH_CPF, RH_BANC, RH_AGE, RH_CONTA, RH_GERAD)
  VALUES ('1450031', 'HELENA MARIA CASTRO', 'DO', 'DR', 'DMED', '40', '5503187 SSP/PE', '14500319867', '001', '1234', '77120-4', 'S');
INSERT INTO RECURSOS (RH_COD, RH_NOME, RH_TIPO, RH_TITULO, RH_SUBUNID, RH_CH, RH_RG, RH_CPF, RH_BANC, RH_AGE, RH_CONTA, RH_GERAD)
  VALUES ('2041187', 'WAGNER LUIZ TAVARES', 'PV', 'DR', 'DGEO', '20', '12044187 SSP/SP', '20411876384', '341', '0912', '33012-8', 'N');
INSERT INTO RECURSOS (RH_COD, RH_NOME, RH_TIPO, RH_TITULO, RH_SUBUNID, RH_CH, RH_RG, RH_CPF, RH_BANC, RH_AGE, RH_CONTA, RH_GERAD)
  VALUES ('2055320', 'PATRÍCIA GOMES DE ANDRADE', 'DO', 'DR', 'DENF', '40', '97005532011 SSP/CE', '20553204408', '001', '0745', '51403-9', 'S');
INSERT INTO RECURSOS (RH_COD, RH_NOME, RH_TIPO, RH_TITULO, RH_SUBUNID, RH_CH, RH_RG, RH_CPF, RH_BANC, RH_AGE, RH_CONTA, RH_GERAD)
  VALUES ('EXT0348', 'ROBERTO SILVEIRA NETO', 'EX', 'DR', 'EXTERNO', NULL, 'MG-10.348.221', '73480352995', NULL, NULL, NULL, 'N');

/* Research projects */
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20070003', '1312456', 'PIB', '2007-08-01', '2008-12-31', '30100003', 'Métodos numéricos para a equação de Richards.
Infiltração de água em solos não saturados do semiárido.',
    'CON', 'infiltração', 'solos', 'métodos numéricos', 'Compara esquemas de diferenças finitas e elementos finitos na solução da equação de Richards.',
    18500.00, 18500.00, 'Relatório final aprovado.', '004');
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20080007', '1356643', 'PIB', '2008-03-01', '2009-12-31', '20500006', 'Ecologia de polinizadores em áreas de caatinga.
Redes de interação entre abelhas e plantas floríferas.
Comparação entre áreas preservadas e degradadas.',
    'CON', 'polinização', 'caatinga', 'abelhas', 'Estudo das redes de polinização em dois fragmentos de caatinga.',
    24380.40, 24380.40, 'Concluído no prazo.', '004');
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20080015', '1312456', 'FAP', '2008-09-01', '2010-06-30', '30100003', 'Simulação de fluxo subterrâneo na chapada do Apodi.
Calibração do modelo com dados de poços da companhia de águas.',
    'CON', 'hidrogeologia', 'simulação', 'aquífero', 'Modelo tridimensional do aquífero Jandaíra calibrado com séries de nível.',
    56200.75, 50800.00, 'Saldo devolvido à fundação.', '004');
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20090004', '1325890', 'PIB', '2009-03-01', '2009-11-30', '10600002', 'Determinação de metais pesados em hortaliças.
Amostras das feiras livres da capital.',
    'CON', 'metais pesados', 'hortaliças', 'absorção atômica', 'Quantificação de chumbo e cádmio por espectrometria de absorção atômica.',
    9870.30, 9870.30, 'Encerrado.', '004');
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20090012', '1203344', 'FAP', '2009-06-01', '2011-03-31', '50400002', 'Melhoramento genético de tilápias para a piscicultura familiar.
Seleção de reprodutores e avaliação de desempenho em tanques-rede.
Transferência dos resultados às associações de produtores.',
    'AND', 'tilápia', 'melhoramento genético', 'piscicultura', 'Programa de seleção para ganho de peso em linhagens de tilápia do Nilo.',
    87450.00, 61200.00, 'Prorrogado por seis meses.', '002');
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20090021', '1356643', 'CNP', '2010-02-01', '2012-01-31', '20500006', 'Restauração de matas ciliares no médio Jaguaribe.
Produção de mudas nativas e monitoramento da regeneração.',
    'AND', 'mata ciliar', 'restauração', 'mudas nativas', 'Aprovado no edital de 2009; atividades iniciadas em fevereiro de 2010.',
    132600.50, 98000.00, 'Início adiado para 2010 por atraso no repasse.', '002');
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20090030', '2041187', 'PIB', '2009-08-01', '2010-12-31', '10700001', 'Paleoambientes do Quaternário no litoral leste.
Datação de sedimentos e reconstrução da linha de costa.',
    'CON', 'quaternário', 'sedimentologia', 'litoral', 'Sondagens rasas e datação por luminescência em cordões litorâneos.',
    21900.00, 21900.00, 'Pesquisador visitante.', '004');
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20090033', '1341278', 'PIB', '2009-02-02', '2010-01-01', '70500005', 'História das romarias ao Juazeiro.
Levantamento de fontes em arquivos paroquiais e jornais.',
    'CON', 'religiosidade', 'romarias', 'história oral', 'Reconstitui os fluxos de romeiros entre 1930 e 1960.',
    6400.00, 6400.00, 'Término em 1º de janeiro de 2010.', '004');
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20100002', '1312456', 'CNP', '2010-03-01', '2012-12-31', '30100003', 'Recarga de aquíferos cársticos sob mudança climática.
Cenários de precipitação e balanço hídrico até 2050.
Cooperação com a universidade estadual.',
    'AND', 'recarga', 'aquífero cárstico', 'clima', 'Avalia a recarga de aquíferos em cenários climáticos regionalizados.',
    145300.00, 80000.00, 'Segunda parcela liberada em 2011.', '002');
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20100009', '1450031', 'FAP', '2010-04-01', '2011-12-31', '40100007', 'Perfil de resistência de enterobactérias em UTI.
Vigilância laboratorial em três hospitais de referência.',
    'AND', 'resistência bacteriana', 'UTI', 'enterobactérias', 'Caracteriza os mecanismos de resistência a carbapenêmicos.',
    48900.60, 48900.60, 'Coordenadora cedida pelo hospital universitário.', '002');
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20100017', '1374405', 'PIB', NULL, '2012-06-30', '10500006', 'Ensino de física com experimentos de baixo custo.
Avaliação da aprendizagem em turmas do ensino médio.',
    'AND', 'ensino de física', 'experimentação', 'ensino médio', NULL,
    NULL, NULL, NULL, '001');
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20100025', '2055320', 'PIB', '2010-08-02', '2013-02-28', '40400003', 'Cuidado de enfermagem ao idoso com úlcera por pressão.
Protocolo de prevenção em instituições de longa permanência.',
    'AND', 'enfermagem', 'idoso', 'úlcera por pressão', 'Estudo de intervenção em quatro instituições de longa permanência.',
    27650.25, 15000.00, 'Aguardando relatório parcial.', '002');
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20110003', '1356643', 'CNP', '2011-03-01', '2013-03-31', '20500006', 'Biologia reprodutiva do caranguejo-uçá.
Subsídios para o calendário de defeso no litoral oeste.
Parceria com colônias de pescadores.',
    'AND', 'caranguejo-uçá', 'manguezal', 'defeso', 'Descreve o ciclo reprodutivo e o período de andada da espécie.',
    73800.00, 40000.00, 'Bolsas de iniciação científica incluídas.', '002');
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20110011', '1203344', 'FAP', '2011-05-02', '2012-08-31', '50400002', 'Sanidade de peixes em viveiros escavados.
Diagnóstico de parasitoses e boas práticas de manejo.',
    'AND', 'sanidade aquícola', 'parasitologia', 'manejo', 'Diagnóstico parasitológico em vinte propriedades.',
    31275.90, 31275.90, 'Sem pendências.', '002');
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20110014', 'EXT0348', 'INT', '2011-06-01', '2013-05-31', '30800001', 'Sensores de fibra óptica para monitoramento estrutural.
Ensaios em vigas de concreto no laboratório de estruturas.',
    'AND', 'fibra óptica', 'monitoramento', 'estruturas', 'Projeto em rede coordenado por pesquisador de outra instituição.',
    210000.00, 120000.00, 'Coordenação externa; contrapartida da instituição.', '002');
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20110019', '1341278', 'PIB', '2011-03-14', '2013-12-31', '70500005', 'Acervo de memória oral dos trabalhadores das salinas.
Digitalização e catalogação das entrevistas.',
    'AND', 'memória', 'trabalho', 'salinas', 'Constitui acervo digital com entrevistas de antigos salineiros.',
    12400.80, 6000.00, NULL, '002');
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20110022', '1229012', 'PIB', '2011-09-01', '2012-09-28', '60200004', 'Indicadores de desempenho da pós-graduação.
Painel de acompanhamento dos programas da instituição.',
    'AND', 'gestão', 'indicadores', 'pós-graduação', 'Proposta de painel com os indicadores da avaliação quadrienal.',
    5600.00, 0.00, 'Coordenador sem cadastro de pesquisador.', '002');
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20120001', '1325890', 'CNP', '2012-03-01', '2014-02-28', '10600002', 'Antioxidantes naturais em frutos do cerrado.
Extração assistida por ultrassom e ensaios in vitro.
Pedido de patente previsto ao final.',
    'AND', 'antioxidantes', 'cerrado', 'extração', 'Caracteriza compostos fenólicos de pequi, buriti e mangaba.',
    96420.35, 30000.00, 'Primeira parcela liberada.', '001');
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20120006', '1312456', 'FAP', '2012-04-02', '2014-07-31', '30100003', 'Gestão de águas subterrâneas em perímetros irrigados.
Rede de monitoramento e modelo de apoio à decisão.',
    'AND', 'irrigação', 'águas subterrâneas', 'apoio à decisão', 'Integra monitoramento de poços e modelagem para a outorga de uso da água.',
    118900.00, 0.00, 'Termo de outorga em assinatura.', '001');
INSERT INTO PROJPQ (PQ_COD, PQ_COORD, PQ_TIPO, PQ_DTINI, PQ_DTFIM, PQ_SUBAREA, PQ_DESC, PQ_SIT,
    PQ_CHAVE1, PQ_CHAVE2, PQ_CHAVE3, PQ_RESUMO, PQ_TOTPREV, PQ_TOTLIB, PQ_OBS, PQ_SITSEQ)
  VALUES ('20120010', '1356643', 'PIB', '2012-08-01', NULL, '20500006', 'Inventário de anfíbios da serra de Baturité.
Campanhas noturnas mensais e coleção de referência.',
    'AND', 'anfíbios', 'inventário', 'serra úmida', 'Levantamento de anuros em brejos de altitude.',
    15800.00, 0.00, 'Data de término a definir.', '001');

COMMIT;
