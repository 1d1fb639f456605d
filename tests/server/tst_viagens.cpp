// Round trips to the server per action, counted by a proxy between the
// program and the test server: a count is exact on any machine, and on a
// campus network each trip costs about a millisecond. Each action stays
// within its budget, and within the same budget at any registry size.
#include "CasoNoServidor.h"
#include "DialogRecorder.h"
#include "EstacaoCadastro.h"
#include "ProxyTcp.h"
#include "TestDatabases.h"
#include "TestServer.h"

#include "app/Startup.h"
#include "framework/db/Statement.h"
#include "framework/report/BandReport.h"
#include "framework/report/ReportPreview.h"
#include "projects/UConProjetos.h"
#include "reports/uFrmRelProjetos.h"
#include "ui_uFrmRelProjetos.h"
#include "ui_UConProjetos.h"

#include <QtTest>
#include <functional>
#include <memory>

using fw::Value;

class TstViagens : public QObject {
    Q_OBJECT

    TestServer servidor = TestServer::shared();
    CasoNoServidor caso;
    std::unique_ptr<ServerDatabases>& dbs = caso.dbs;
    std::unique_ptr<fw::Connection>& adm = caso.adm;
    std::unique_ptr<DialogRecorder>& dialogs = caso.dialogs;

    bool disponivel() { return servidor.ready(__FILE__, __LINE__); }

    // Research projects de..ate of 2010, each with a description.
    void projetos(int de, int ate) {
        fw::Statement insere(*adm);
        insere.prepare(QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo, proj_coordenador, proj_desc, "
                                      "proj_dtini, proj_dtfim, proj_valor) values (2010, ?, 2, '1000001', ?, "
                                      "'2010-01-01', '2010-12-31', 1500.25)"));
        adm->startTransaction();
        for (int i = de; i <= ate; ++i)
            insere.execute({Value(std::int64_t(i)), QStringLiteral("Descrição do projeto %1").arg(i)});
        adm->commit();
    }

    static int viagens(ProxyTcp& proxy, const std::function<void()>& acao) {
        const int antes = proxy.viagens();
        acao();
        return proxy.viagens() - antes;
    }

    struct Contagem {
        int anexa, abre, abreDeNovo, ultimo, grava, gravaDeNovo, pesquisa;
    };
    // One station through a proxy of its own does each action once.
    Contagem mede(int ano) {
        ProxyTcp proxy(servidor.port());
        Contagem c{};
        std::unique_ptr<EstacaoCadastro> e;
        c.anexa = viagens(proxy, [&] {
            e = std::make_unique<EstacaoCadastro>(proxy.local(dbs->mainPath()), 2, QStringLiteral("1000001"), false);
        });
        c.abre = viagens(proxy, [&] { e->abreJanela(); });
        c.abreDeNovo = viagens(proxy, [&] { e->abreJanela(); });
        c.ultimo = viagens(proxy, [&] { e->q().last(); });
        // Gravar of a new project, then of the next one, its statements
        // prepared: what each of a day's saves costs.
        e->preenche(ano, QStringLiteral("Novo"));
        c.grava = viagens(proxy, [&] { e->ui()->BtnGravar->click(); });
        e->preenche(ano, QStringLiteral("Outro"));
        c.gravaDeNovo = viagens(proxy, [&] { e->ui()->BtnGravar->click(); });
        TFrmConProjetos consulta(e->principal);
        consulta.show();
        c.pesquisa = viagens(proxy, [&] { consulta.ui()->BtnConsultar2->click(); });
        return c;
    }

private slots:
    void initTestCase() { preparaAplicacao(*qApp); }

    void init() { caso.prepara(servidor); }
    void cleanup() { caso.encerra(); }

    // Attaching, opening the registration window, Último, Gravar of a new
    // project and a search with every box empty (the grid's first page, no
    // description read for it) cost the same with 300 projects as with
    // 3 000, each within its budget.
    void orcamentos() {
        if (!disponivel())
            return;
        projetos(1, 300);
        const Contagem pequeno = mede(2011);
        projetos(301, 3000);
        const Contagem grande = mede(2012);
        for (const Contagem& c : {pequeno, grande})
            qInfo("attach %d, open the window %d, open it again %d, last %d, save %d, save again %d, search %d", c.anexa,
                  c.abre, c.abreDeNovo, c.ultimo, c.grava, c.gravaDeNovo, c.pesquisa);
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->messages.value(0).text));
        QCOMPARE(grande.anexa, pequeno.anexa);
        QVERIFY(pequeno.anexa <= 5);
        QCOMPARE(grande.abre, pequeno.abre);
        // The first open of a session also reads the declared digits of the
        // project table's amounts (one round trip, kept for the session).
        QVERIFY(pequeno.abre <= 10);
        QCOMPARE(grande.abreDeNovo, pequeno.abreDeNovo);
        QVERIFY(pequeno.abreDeNovo <= 9);
        QCOMPARE(grande.pesquisa, pequeno.pesquisa);
        QVERIFY(pequeno.pesquisa <= 2);
        QCOMPARE(grande.ultimo, pequeno.ultimo);
        QVERIFY(pequeno.ultimo <= 5);
        QCOMPARE(grande.grava, pequeno.grava);
        QVERIFY(pequeno.grava <= 20);
        QCOMPARE(grande.gravaDeNovo, pequeno.gravaDeNovo);
        QVERIFY(pequeno.gravaDeNovo <= 13);
    }

    // The declared digits of a table's amounts cost one round trip, when a
    // statement first shows one of them; none after, whatever the statement.
    void digitosDeclarados() {
        if (!disponivel())
            return;
        ProxyTcp proxy(servidor.port());
        EstacaoCadastro e(proxy.local(dbs->mainPath()), 2, QStringLiteral("1000001"), false);
        fw::Connection& c = e.principal.DbZel;
        fw::Statement antes(c), semValor(c), comValor(c), outraComValor(c);
        antes.prepare(QStringLiteral("select current_date from rdb$database")); // the read transaction starts
        const int semDecimais = viagens(proxy, [&] { semValor.prepare(QStringLiteral("select proj_ano from projeto")); });
        const int primeira = viagens(proxy, [&] { comValor.prepare(QStringLiteral("select proj_valor from projeto")); });
        const int depois = viagens(proxy, [&] {
            outraComValor.prepare(QStringLiteral("select proj_num, proj_valor from projeto where proj_ano = ?"));
        });
        qInfo("prepare: no amount %d, the table's first amount %d, then %d", semDecimais, primeira, depois);
        QCOMPARE(primeira, semDecimais + 1);
        QCOMPARE(depois, semDecimais);
        QCOMPARE(comValor.columns().at(0).precision, 15);
        QCOMPARE(outraComValor.columns().at(1).precision, 15);
    }

    // The report of every research project reads the descriptions in the
    // rows' packets: a round trip per batch of rows, not two per description.
    void relatorio() {
        if (!disponivel())
            return;
        projetos(1, 3000);
        ProxyTcp proxy(servidor.port());
        EstacaoCadastro e(proxy.local(dbs->mainPath()), 2, QStringLiteral("1000001"), false);
        TFrmRelProjetos janela(e.principal);
        janela.ui()->rgTipo1->setChecked(true);
        int linhas = 0;
        QString ultima;
        dialogs->onExec = [&](QDialog* d) {
            auto* previa = qobject_cast<fw::ReportPreview*>(d);
            if (previa) {
                previa->finishLayout();
                linhas = previa->report().detailCount();
            }
            return int(QDialog::Accepted);
        };
        const int n = viagens(proxy, [&] { janela.ui()->SpeedButton1->click(); });
        qInfo("report of %d rows: %d round trips", linhas, n);
        QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->messages.value(0).text));
        QCOMPARE(linhas, 3000);
        QVERIFY(n <= 3000 / 100);
    }
};

QTEST_MAIN(TstViagens)
#include "tst_viagens.moc"
