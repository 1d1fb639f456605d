/*
 * Builds one test station on a main database: it attaches the station's TDtMdPrincipal, sets the
 * user and project type, and can open the registration window. preenche fills a new record partly
 * through that window and partly through its query, and names coordinator 1000001, whom
 * semeiaCoordenador must already have inserted.
 */
#include "EstacaoCadastro.h"

#include "TestDatabases.h"

EstacaoCadastro::EstacaoCadastro(const QString& local, int tipo, const QString& matricula, bool comJanela) {
    principal.DbZel.setLocation(local);
    principal.DbZel.open();
    principal.Matricula = matricula;
    principal.TipoProjeto = tipo;
    if (comJanela)
        abreJanela();
}

void EstacaoCadastro::abreJanela() {
    janela = std::make_unique<TFrmCadProjeto>(principal, calendario);
    janela->show();
}

void EstacaoCadastro::preenche(int ano, const QString& titulo) {
    ui()->BtnNovo->click();
    ui()->PROJ_ANO->setText(QString::number(ano));
    // setText does not emit textEdited, so the signal is raised by hand for whatever reacts to a
    // year being typed.
    emit ui()->PROJ_ANO->textEdited(ui()->PROJ_ANO->text());
    q().field(QStringLiteral("PROJ_COORDENADOR")).setString(QStringLiteral("1000001"));
    ui()->PROJ_DESC->setPlainText(titulo);
    q().field(QStringLiteral("PROJ_DTINI")).setDate(QDate(ano, 1, 1));
    q().field(QStringLiteral("PROJ_DTFIM")).setDate(QDate(ano, 12, 31));
}

void EstacaoCadastro::semeiaCoordenador(fw::Connection& c) {
    TestDatabases::exec(c, QStringLiteral("insert into setor (set_cod, set_sigla, set_desc) values ('1', 'NTI', 'Núcleo')"));
    TestDatabases::exec(c, QStringLiteral("insert into acesso (acs_matricula, acs_nome, acs_setor) values ('1000001', 'MARIA', '1')"));
}
