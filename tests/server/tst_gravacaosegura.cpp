// On a shared server nothing is stored twice: a save whose commit answer is
// lost (a proxy of the test's own between the program and the server drops
// it), the registration list cut in the middle of its rows, and two stations
// importing the same research projects at the same moment.
#include "CasoNoServidor.h"
#include "DialogRecorder.h"
#include "EstacaoCadastro.h"
#include "ProxyTcp.h"
#include "TestDatabases.h"
#include "TestServer.h"

#include "app/Startup.h"
#include "data/UdtMod.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/Connection.h"
#include "framework/db/DbError.h"
#include "framework/db/Statement.h"
#include "import/ImportaProjetos.h"
#include "projects/UCadProjeto.h"
#include "projects/UCalend.h"
#include "ui_UCadProjeto.h"

#include <QProcess>
#include <QtTest>
#include <cstdio>
#include <memory>

using fw::Value;

namespace {

// A station of its own process: runs the import as the menu does.
int importador(const QString& localPrincipal, const QString& localPesquisa) {
    DialogRecorder dialogs;
    TDtMdPrincipal principal;
    principal.DbZel.setLocation(localPrincipal);
    principal.DbZel.open();
    principal.Matricula = QStringLiteral("1000001");
    principal.Modulo = 2;
    TDtMod mod(principal, localPesquisa);
    ImportaProjetos::executa(principal, mod, nullptr);
    return 0;
}

} // namespace

class TstGravacaoSegura : public QObject {
    Q_OBJECT

    TestServer servidor = TestServer::shared();
    CasoNoServidor caso;
    std::unique_ptr<ServerDatabases>& dbs = caso.dbs;
    std::unique_ptr<fw::Connection>& adm = caso.adm;
    std::unique_ptr<DialogRecorder>& dialogs = caso.dialogs;

    bool disponivel() { return servidor.ready(__FILE__, __LINE__); }
    std::int64_t conta(const QString& sql) { return TestDatabases::scalar(*adm, sql).toInt64(); }
    QStringList textos(fw::Dialogs::Icon icone) const {
        QStringList t;
        for (const auto& m : dialogs->messages)
            if (m.icon == icone)
                t << m.text;
        return t;
    }

private slots:
    void initTestCase() { preparaAplicacao(*qApp); }

    void init() { caso.prepara(servidor); }
    void cleanup() { caso.encerra(); }

    // The connection is cut while a save's commit is under way: either the
    // server committed and its answer was lost, or the commit never reached
    // it. The server is back at once, or only by the time the user presses
    // Gravar (or Excluir) again. Each way: the project once, one audit row
    // for the operation, the outcome said in words, the list as the
    // database holds it.
    void commitSemResposta_data() {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<int>("falha");
        QTest::addColumn<bool>("servidorVoltaJa");
        for (const char* op : {"novo", "edicao", "exclusao"}) {
            QTest::addRow("%s, answer lost, server back at once", op) << op << int(ProxyTcp::Falha::PerdeAResposta) << true;
            QTest::addRow("%s, answer lost, server back later", op) << op << int(ProxyTcp::Falha::PerdeAResposta) << false;
            QTest::addRow("%s, request lost, server back at once", op) << op << int(ProxyTcp::Falha::PerdeOPedido) << true;
            QTest::addRow("%s, request lost, server back later", op) << op << int(ProxyTcp::Falha::PerdeOPedido) << false;
        }
    }
    void commitSemResposta() {
        if (!disponivel())
            return;
        QFETCH(QString, operacao);
        QFETCH(int, falha);
        QFETCH(bool, servidorVoltaJa);
        const bool novo = operacao == QLatin1String("novo");
        const bool exclusao = operacao == QLatin1String("exclusao");
        const bool gravou = falha == int(ProxyTcp::Falha::PerdeAResposta);
        if (!novo)
            TestDatabases::exec(*adm, QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo, proj_coordenador, "
                                                     "proj_desc, proj_dtini, proj_dtfim) values (2010, 1, 2, '1000001', "
                                                     "'Antigo', '2010-01-01', '2010-12-31')"));
        ProxyTcp proxy(servidor.port());
        EstacaoCadastro e(proxy.local(dbs->mainPath()), 2, QStringLiteral("1000001"));

        // The failure strikes the first commit from here on: the save's.
        QMetaObject::Connection arma;
        arma = connect(&e.principal.DbZel, &fw::Connection::transactionEnding, this, [&] {
            proxy.arma(ProxyTcp::Falha(falha));
            proxy.recusa(!servidorVoltaJa);
            disconnect(arma);
        });
        auto pressiona = [&] {
            if (exclusao) {
                dialogs->answers << fw::Dialogs::Result::Yes;
                e.ui()->BtnExcluir->setEnabled(true); // as a row picked in the list enables it
                e.ui()->BtnExcluir->click();
            } else {
                e.ui()->BtnGravar->click();
            }
        };
        if (novo) {
            e.preenche(2010, QStringLiteral("Título gravado"));
        } else if (!exclusao) {
            e.ui()->BtnEditar->click();
            e.ui()->PROJ_DESC->setPlainText(QStringLiteral("Título gravado"));
        }
        pressiona();
        QCOMPARE(proxy.disparos(), 1);

        const QString feito = exclusao ? QStringLiteral("O projeto foi excluído.") : QStringLiteral("O projeto foi gravado.");
        const QStringList erros = textos(fw::Dialogs::Icon::Error);
        if (servidorVoltaJa && gravou) {
            QVERIFY2(erros.isEmpty(), qPrintable(erros.join(QLatin1Char('\n'))));
            QCOMPARE(textos(fw::Dialogs::Icon::None), QStringList{feito});
        } else {
            // Nothing is known or nothing was stored: said so, the typing kept.
            QCOMPARE(erros.size(), 1);
            if (servidorVoltaJa)
                QVERIFY2(erros[0].startsWith(exclusao ? QStringLiteral("O projeto não foi excluído")
                                                      : QStringLiteral("O projeto não foi gravado")),
                         qPrintable(erros[0]));
            else // what works from here, not "close the window", which would lose the typing
                QVERIFY2(erros[0].startsWith(exclusao ? QStringLiteral("A conexão com o banco de dados caiu enquanto o "
                                                                       "projeto era excluído")
                                                      : QStringLiteral("A conexão com o banco de dados caiu enquanto o "
                                                                       "projeto era gravado")),
                         qPrintable(erros[0]));
            if (!exclusao) {
                QVERIFY(e.q().isEditing());
                QCOMPARE(e.ui()->PROJ_DESC->toPlainText(), QStringLiteral("Título gravado"));
            }
            proxy.recusa(false);
            dialogs->messages.clear();
            pressiona(); // as anyone would
            QCOMPARE(textos(fw::Dialogs::Icon::Error), QStringList());
            QCOMPARE(textos(fw::Dialogs::Icon::None), gravou ? QStringList{feito} : QStringList());
        }

        const QString tipoLog = novo ? QStringLiteral("I") : exclusao ? QStringLiteral("E") : QStringLiteral("A");
        QCOMPARE(conta(QStringLiteral("select count(*) from logsetor where log_tipo = '%1'").arg(tipoLog)), std::int64_t(1));
        QCOMPARE(conta(QStringLiteral("select count(*) from logsetor")), std::int64_t(1));
        QCOMPARE(conta(QStringLiteral("select count(*) from projeto")), std::int64_t(exclusao ? 0 : 1));
        // The list shows what the database holds.
        QCOMPARE(e.q().state(), fw::Dataset::State::Browse);
        QCOMPARE(e.q().recordCount(), exclusao ? 0 : 1);
        if (!exclusao) {
            QCOMPARE(TestDatabases::scalar(*adm, QStringLiteral("select proj_desc from projeto")).toString(),
                     QStringLiteral("Título gravado"));
            QCOMPARE(e.q().field(QStringLiteral("PROJ_NUM")).asInt(), 1);
            QCOMPARE(e.q().field(QStringLiteral("PROJ_DESC")).asString(), QStringLiteral("Título gravado"));
        }
    }

    // The list had read part of its rows when the connection went: the next
    // move reads it again once the server answers, back on the row shown;
    // it never stops short as if it had reached the end.
    void listaCortadaNoMeio() {
        if (!disponivel())
            return;
        const int total = 3000;
        {
            fw::Statement insere(*adm);
            insere.prepare(QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo, proj_coordenador, proj_desc) "
                                          "values (2010, ?, 2, '1000001', 'P')"));
            adm->startTransaction();
            for (int i = 1; i <= total; ++i)
                insere.execute({Value(std::int64_t(i))});
            adm->commit();
        }
        ProxyTcp proxy(servidor.port());
        EstacaoCadastro e(proxy.local(dbs->mainPath()), 2, QStringLiteral("1000001"));
        e.q().moveTo(1);
        QVERIFY(e.q().fetchedCount() < total);
        const int mostrado = e.q().field(QStringLiteral("PROJ_NUM")).asInt();
        proxy.corta();
        proxy.recusa(true);
        // Rows not read yet (beyond what the client holds already), and
        // Último, while the server is away: said as a lost connection, the
        // rows held and the row shown kept.
        QVERIFY_THROWS_EXCEPTION(fw::DbError, e.q().fetchMore(total));
        QVERIFY(e.q().sourceLost());
        const int lidas = e.q().fetchedCount();
        QVERIFY(lidas < total);
        QVERIFY_THROWS_EXCEPTION(fw::DbError, e.q().last());
        QVERIFY(e.q().isActive());
        QCOMPARE(e.q().fetchedCount(), lidas);
        QCOMPARE(e.q().field(QStringLiteral("PROJ_NUM")).asInt(), mostrado);
        proxy.recusa(false);
        // Back: the list is read again from the row shown, not cut short.
        e.q().prior();
        QCOMPARE(e.q().field(QStringLiteral("PROJ_NUM")).asInt(), mostrado - 1);
        e.q().last();
        QCOMPARE(e.q().field(QStringLiteral("PROJ_NUM")).asInt(), total);
        QVERIFY(e.q().fetchedCount() <= TDtMdPrincipal::kJanelaDaLista); // the last rows only, read by key
    }

    // Two stations take over the same research projects at the same moment,
    // several times: every project once, whichever station took it.
    void duasImportacoesAoMesmoTempo_data() {
        QTest::addColumn<int>("rodada");
        for (int i = 1; i <= 3; ++i)
            QTest::addRow("run %d", i) << i;
    }
    void duasImportacoesAoMesmoTempo() {
        if (!disponivel())
            return;
        const int projetos = 600;
        {
            TDtMdPrincipal principal;
            principal.DbZel.setLocation(dbs->mainLocation());
            TDtMod mod(principal, dbs->researchLocation());
            TestDatabases::exec(mod.Dbprav, QStringLiteral("insert into recursos (rh_cod, rh_nome) values ('1000001', 'MARIA')"));
            fw::Statement insere(mod.Dbprav);
            insere.prepare(QStringLiteral("insert into projpq (pq_cod, pq_coord, pq_dtini, pq_dtfim, pq_desc) "
                                          "values (?, '1000001', '2011-01-01', '2012-12-31', ?)"));
            mod.Dbprav.startTransaction();
            for (int i = 1; i <= projetos; ++i)
                insere.execute({QStringLiteral("2011%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Pesquisa %1").arg(i)});
            mod.Dbprav.commit();
        }
        QProcess estacoes[2];
        for (QProcess& p : estacoes) {
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--importador"), dbs->mainLocation(), dbs->researchLocation()});
        }
        for (QProcess& p : estacoes) {
            QVERIFY(p.waitForFinished(240000));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), 0);
        }
        QCOMPARE(conta(QStringLiteral("select count(*) from projeto where proj_codpesquisa is not null")),
                 std::int64_t(projetos));
        QCOMPARE(conta(QStringLiteral("select count(distinct proj_codpesquisa) from projeto")), std::int64_t(projetos));
        // One audit of numbering: no number of the year and kind given twice either.
        QCOMPARE(conta(QStringLiteral("select count(distinct proj_num) from projeto where proj_ano = 2011 and proj_tipo = 2")),
                 std::int64_t(projetos));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 4 && QString::fromLatin1(argv[1]) == QLatin1String("--importador")) {
        preparaAplicacao(app);
        try {
            return importador(QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]));
        } catch (const fw::DbError& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            return 3;
        }
    }
    TstGravacaoSegura t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_gravacaosegura.moc"
