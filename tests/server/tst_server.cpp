// The program against a real Firebird server on 127.0.0.1 (tools/start-test-server):
// its own connection code, stations colliding over audit numbers and locked
// rows, and a server that goes away under it. Every case is skipped when no
// server runs.
#include "DialogRecorder.h"
#include "TestDatabases.h"
#include "TestServer.h"

#include "app/ConfigIni.h"
#include "app/Startup.h"
#include "app/UMenu.h"
#include "data/UdtMod.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/DbError.h"
#include "framework/db/Query.h"
#include "framework/db/Transaction.h"
#include "projects/UCadProjeto.h"
#include "projects/UCalend.h"
#include "ui_UCadProjeto.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <functional>
#include <future>
#include <memory>
#include <thread>

using fw::Value;

namespace {

// Taken from the modules' own constants, so each row pairing a database with another database's
// password sends exactly what that module would send.
const QString kSenha = QString::fromLatin1(TDtMdPrincipal::kSenha);
const QString kSenhaPesquisa = QString::fromLatin1(TDtMod::kSenhaPesquisa);
// The password ConfigIni::senhaPara returns for any location naming the DBKORVEL.GDB database.
// Nothing here reads it from the program's code, so it must be kept equal to that rule by hand.
const QString kSenhaKorvel = QStringLiteral("qorlex");
// Matched with contains(), because the driver wraps the server's refusal in more text. Every
// wrong-password case expects this same phrase.
const QString kSemLogin = QStringLiteral("Your user name and password are not defined");

// The server clock pinned to a moment, so every audit row falls in one known year.
void fixaRelogio(fw::Connection& c, const QString& momento) {
    // "create or alter" replaces whatever DATASISTEMA held before. The procedure then returns one
    // constant timestamp. It lives in the database, not the attachment, so fixing it through one
    // station also fixes it for every other station on that database.
    TestDatabases::exec(c, QStringLiteral("create or alter procedure DATASISTEMA returns (DATA timestamp) "
                                          "as begin DATA = '%1'; suspend; end")
                               .arg(momento));
}

// Records this attachment has tried to insert, including those undone by a
// key collision: with the audit table as the only one written, the excess
// over the rows kept is the number of collisions retried.
// The monitoring tables are a snapshot per transaction: outside the caller's
// transaction the figure is read in one of its own, so it is current.
std::int64_t insercoesTentadas(fw::Connection& c) {
    // Joins the current attachment to its record statistics. mon$record_inserts counts every
    // insert the attachment tried, including one undone by a unique-key error, so subtracting a
    // baseline taken earlier gives the tries.
    const QString sql = QStringLiteral("select r.mon$record_inserts from mon$attachments a "
                                       "join mon$record_stats r on r.mon$stat_id = a.mon$stat_id "
                                       "where a.mon$attachment_id = current_connection");
    // Inside the caller's transaction the read goes through that same transaction rather than
    // starting a second one. gravaLogDuasEstacoesEmTransacao reads station b this way while b's
    // transaction is still open.
    if (c.inTransaction())
        return TestDatabases::scalar(c, sql).toInt64();
    // A transaction of its own, committed straight after the read. The next call therefore starts
    // a new snapshot and sees inserts made since.
    fw::Transaction t(c);
    const std::int64_t n = TestDatabases::scalar(c, sql).toInt64();
    t.commit();
    return n;
}

// What the attachment says about itself: how it came and to which file.
QString protocolo(fw::Connection& c) {
    // An attachment made in-process would not report TCPv4. A match therefore proves the
    // connection came over the network. The value is trimmed so padding does not spoil the
    // comparison.
    return TestDatabases::scalar(c, QStringLiteral("select mon$remote_protocol from mon$attachments "
                                                   "where mon$attachment_id = current_connection"))
        .toString()
        .trimmed();
}
// The file the server actually opened. Comparing it with dbs->mainPath() shows a location resolved
// to the case's fresh file and not to some other database.
QString arquivo(fw::Connection& c) {
    return TestDatabases::scalar(c, QStringLiteral("select mon$database_name from mon$database")).toString().trimmed();
}

} // namespace

// Each case gets fresh databases from init and releases them in cleanup. Cases that need a server
// of their own start a PrivateTestServer, so the shared server stays up.
class TstServer : public QObject {
    Q_OBJECT

    TestServer server;
    // Fresh main and research databases on the shared server. They are made anew in init for every
    // case.
    std::unique_ptr<ServerDatabases> dbs;
    // The main data module, recreated per case with its built-in credentials. It stays unopened
    // until the case sets a location.
    std::unique_ptr<TDtMdPrincipal> principal;

    // Each call is a separate workstation: a new module with its own attachment to the case's main
    // database. The matricula given becomes the LOG_LOGIN of the audit rows it writes, as
    // gravaLogDuasEstacoesEmTransacao checks.
    std::unique_ptr<TDtMdPrincipal> novaEstacao(const QString& matricula) {
        auto p = std::make_unique<TDtMdPrincipal>();
        p->DbZel.setLocation(dbs->mainLocation());
        p->DbZel.open();
        p->Matricula = matricula;
        return p;
    }

    // Lists the audit numbers of one year in ascending order. Comparing the result with umAte(n)
    // proves the numbers run 1..n with no gap and no duplicate.
    QList<int> codigosDoAno(fw::Connection& c, int ano) {
        fw::Query q(c);
        q.sql().add(QStringLiteral("select log_cod from logsetor where log_ano = :ano order by log_cod"));
        q.param(QStringLiteral("ano")).setInt(ano);
        q.open();
        QList<int> out;
        // Reads until eof, so a year with no rows gives an empty list.
        for (; !q.eof(); q.next())
            out << q.field(QStringLiteral("LOG_COD")).asInt();
        return out;
    }

    // The list 1..n, for example umAte(3) = {1, 2, 3}. It is empty when n is below 1.
    static QList<int> umAte(int n) {
        QList<int> out;
        for (int i = 1; i <= n; ++i)
            out << i;
        return out;
    }

    // Parameters are bound by position in the order ano, num, tipo, desc. The coordinator is the
    // same fixed matricula for every project inserted this way.
    void insereProjeto(fw::Connection& c, int ano, int num, int tipo, const QString& desc) {
        TestDatabases::exec(c, QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo, proj_coordenador, proj_desc) "
                                              "values (?, ?, ?, '1102387', ?)"),
                            {ano, num, tipo, desc});
    }

private slots:
    // Prepares the application once for all cases, the same way the program's startup does.
    void initTestCase() {
        preparaAplicacao(*qApp);
        // Every case uses the one shared server. Only the two stop-the-server cases start a
        // private one.
        server = TestServer::shared();
    }

    // Without a ready server no databases are made, and the case goes no further.
    void init() {
        if (!server.ready(__FILE__, __LINE__))
            return;
        // Creates new, empty databases for this case on the shared server, reachable both by
        // location and by file path.
        dbs = std::make_unique<ServerDatabases>(server);
        principal = std::make_unique<TDtMdPrincipal>();
    }
    // The module is released before the databases, so its attachment is gone before the databases
    // it points at are let go.
    void cleanup() {
        principal.reset();
        dbs.reset();
    }

    // The data modules' own connection code, with the credentials built into
    // them, reaches both databases through the server.
    void modulosAbremAsBasesPeloServidor_data() {
        // true points the modules at the server's aliases for the demo data; false points them at
        // this case's empty databases.
        QTest::addColumn<bool>("demo");
        QTest::newRow("demo databases behind the aliases") << true;
        QTest::newRow("fresh databases of the case") << false;
    }
    void modulosAbremAsBasesPeloServidor() {
        QFETCH(bool, demo);
        const QString principalLocal = demo ? server.mainAlias() : dbs->mainLocation();
        const QString pesquisaLocal = demo ? server.researchAlias() : dbs->researchLocation();
        // The built-in credentials are checked before any open. The research module's user is
        // lower-case and its password differs from the main one, which senhaErradaRecusada relies
        // on when it swaps them.
        QCOMPARE(principal->DbZel.user(), QStringLiteral("SYSDBA"));
        QCOMPARE(principal->DbZel.password(), QStringLiteral("mzp38K&51"));
        principal->DbZel.setLocation(principalLocal);
        principal->DbZel.open();
        // Constructing TDtMod already connects to the research database, as the next check shows.
        TDtMod mod(*principal, pesquisaLocal);
        QVERIFY(mod.Dbprav.connected());
        QCOMPARE(mod.Dbprav.user(), QStringLiteral("sysdba"));
        QCOMPARE(mod.Dbprav.password(), QStringLiteral("mzp38K&51."));

        // Through the network, not in-process.
        QCOMPARE(protocolo(principal->DbZel), QStringLiteral("TCPv4"));
        QCOMPARE(protocolo(mod.Dbprav), QStringLiteral("TCPv4"));
        // File names are compared only for the fresh databases. An alias maps to a path the case
        // does not know.
        if (!demo) {
            QCOMPARE(arquivo(principal->DbZel), dbs->mainPath());
            QCOMPARE(arquivo(mod.Dbprav), dbs->researchPath());
        }
        // DataServidor reads the server's clock through the open main connection. A valid result
        // shows that statements run, not just that the attachment was made.
        QVERIFY(principal->DataServidor().isValid());
        const std::int64_t usuarios = TestDatabases::scalar(principal->DbZel, QStringLiteral("select count(*) from acesso")).toInt64();
        const std::int64_t pesquisas = TestDatabases::scalar(mod.Dbprav, QStringLiteral("select count(*) from projpq")).toInt64();
        // Demo databases must hold rows; fresh ones must be empty. This tells the two kinds of
        // location apart.
        if (demo) {
            QVERIFY(usuarios > 0);
            QVERIFY(pesquisas > 0);
            // One known user row of the demo data. Its name is trimmed because the stored value
            // may be padded.
            QCOMPARE(TestDatabases::scalar(principal->DbZel, QStringLiteral("select acs_nome from acesso where acs_matricula = '0904417'"))
                         .toString()
                         .trimmed(),
                     QStringLiteral("JOSÉ CARLOS FERREIRA"));
        } else {
            QCOMPARE(usuarios, std::int64_t(0));
            QCOMPARE(pesquisas, std::int64_t(0));
        }
    }

    // Each database keeps its own SYSDBA password; any other is refused with the server's text.
    void senhaErradaRecusada_data() {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senha");
        // Each row sends a password belonging to some other database, or one that is empty,
        // wrongly cased or paired with an unknown user. Each must be refused the same way.
        QTest::newRow("main, research password") << "zel" << "SYSDBA" << kSenhaPesquisa;
        QTest::newRow("main, DBKORVEL.GDB password") << "zel" << "SYSDBA" << kSenhaKorvel;
        QTest::newRow("main, empty password") << "zel" << "SYSDBA" << QString();
        // The same characters with letters of another case. A password match that ignored case
        // would let this in.
        QTest::newRow("main, password in other case") << "zel" << "SYSDBA" << QStringLiteral("MZP38K&51");
        QTest::newRow("fresh main, research password") << "fresh main" << "SYSDBA" << kSenhaPesquisa;
        QTest::newRow("research, main password") << "pesquisa" << "sysdba" << kSenha;
        QTest::newRow("fresh research, main password") << "fresh research" << "sysdba" << kSenha;
        QTest::newRow("DBKORVEL.GDB, main password") << "korvel" << "SYSDBA" << kSenha;
        QTest::newRow("DBKORVEL.GDB by path, main password") << "korvel path" << "SYSDBA" << kSenha;
        // The right main password under a user name the server does not know.
        QTest::newRow("main, unknown user") << "zel" << "VARNEL" << kSenha;
    }
    void senhaErradaRecusada() {
        QFETCH(QString, banco);
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        // Row labels mapped to locations, covering both aliases and paths, so one rule is checked
        // through every way of naming a database.
        const QMap<QString, QString> locais{{QStringLiteral("zel"), server.mainAlias()},
                                            {QStringLiteral("fresh main"), dbs->mainLocation()},
                                            {QStringLiteral("pesquisa"), server.researchAlias()},
                                            {QStringLiteral("fresh research"), dbs->researchLocation()},
                                            {QStringLiteral("korvel"), server.korvelAlias()},
                                            {QStringLiteral("korvel path"), server.location(server.korvelPath())}};
        try {
            // Reaching the next line means the server accepted the login.
            TestServer::connect(locais.value(banco), usuario, senha);
            QFAIL("the server let a wrong password in");
        } catch (const fw::DbError& e) {
            QVERIFY2(e.message().contains(kSemLogin), qPrintable(e.message()));
            // A refused login must not be classed as a lost connection. The two are reported
            // differently by the program.
            QVERIFY(!e.isConnectionLost());
        }
    }

    // The program's modules pointed at a database whose password is not theirs.
    void modulosRecusadosComATextoDoServidor() {
        // The main module, with its main password, pointed at the research database.
        principal->DbZel.setLocation(dbs->researchLocation());
        try {
            principal->DbZel.open();
            QFAIL("the main password opened the research database");
        } catch (const fw::DbError& e) {
            QVERIFY2(e.message().contains(kSemLogin), qPrintable(e.message()));
        }
        // A refused open leaves the module disconnected, not half attached.
        QVERIFY(!principal->DbZel.connected());
        try {
            // The research module's password pointed at the main database. The constructor itself
            // throws.
            TDtMod mod(*principal, dbs->mainLocation());
            QFAIL("the research password opened the main database");
        } catch (const fw::DbError& e) {
            QVERIFY2(e.message().contains(kSemLogin), qPrintable(e.message()));
        }
    }

    // Config.ini's Servidor, as the main window reads it, decides the password
    // the server sees: DBKORVEL.GDB in the location, in any case, means "qorlex".
    void configIniApontaOServidor_data() {
        // Whether the main window's open should succeed with the password the rule picks.
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("abre");
        QTest::newRow("main alias") << "zel" << kSenha << true;
        QTest::newRow("fresh main by path") << "fresh main" << kSenha << true;
        QTest::newRow("dbkorvel.gdb alias") << "korvel" << kSenhaKorvel << true;
        QTest::newRow("DBKORVEL.GDB by path") << "korvel path" << kSenhaKorvel << true;
        QTest::newRow("research alias: not the main password") << "pesquisa" << kSenha << false;
    }
    void configIniApontaOServidor() {
        QFETCH(QString, banco);
        QFETCH(QString, senha);
        QFETCH(bool, abre);
        const QMap<QString, QString> locais{{QStringLiteral("zel"), server.mainAlias()},
                                            {QStringLiteral("fresh main"), dbs->mainLocation()},
                                            {QStringLiteral("pesquisa"), server.researchAlias()},
                                            {QStringLiteral("korvel"), server.korvelAlias()},
                                            {QStringLiteral("korvel path"), server.location(server.korvelPath())}};
        const QString local = locais.value(banco);
        // The rule is checked on its own first, then through the window. The window must end up
        // with the same password.
        QCOMPARE(ConfigIni::senhaPara(local), senha);

        QTemporaryDir pasta;
        QFile f(pasta.filePath(QStringLiteral("Config.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written with CRLF line ends and a UTF-8 section name, as the window expects to find it.
        f.write(QStringLiteral("[CONEXÃO]\r\nServidor=%1\r\n").arg(local).toUtf8());
        f.close();

        DialogRecorder dialogs;
        // A location that does not exist, so the only way to reach the server is the Servidor
        // entry of the ini.
        principal->DbZel.setLocation(QStringLiteral("/nao/existe.fdb"));
        int logins = 0;
        {
            TFrmMenu menu(*principal);
            menu.setCaminhoConfig(f.fileName());
            // Replaces the login dialog. Counting its calls shows that login runs only after a
            // successful open, and setting LoginOk lets the menu carry on.
            menu.setLogin([this, &logins](TFrmMenu&) {
                ++logins;
                principal->LoginOk = true;
            });
            menu.show();
            // Reading the ini, choosing the password and opening the database all happen here,
            // when the window is activated.
            menu.FormActivate();
            QCOMPARE(principal->DbZel.location(), local);
            QCOMPARE(principal->DbZel.password(), senha);
            QCOMPARE(principal->DbZel.connected(), abre);
            QCOMPARE(logins, abre ? 1 : 0);
            // A failed open leaves the menu shutting down, with one generic message and no server
            // text shown to the user.
            QCOMPARE(menu.terminando(), !abre);
            if (abre) {
                QVERIFY(dialogs.messages.isEmpty());
                QCOMPARE(protocolo(principal->DbZel), QStringLiteral("TCPv4"));
            } else {
                QCOMPARE(dialogs.messages.size(), 1);
                QCOMPARE(dialogs.messages[0].text, QStringLiteral("Erro durante a abertura do Banco de Dados."));
            }
        }
        // The rule's password belongs to that database alone.
        if (banco.startsWith(QLatin1String("korvel")))
            QVERIFY_THROWS_EXCEPTION(fw::DbError, TestServer::connect(local, QStringLiteral("SYSDBA"), kSenha));
    }

    // Two stations, each inside a transaction of its own, write audit rows of
    // the same year: the second meets the first one's uncommitted number,
    // moves past it, and both keep their rows whichever commits first.
    void gravaLogDuasEstacoesEmTransacao_data() {
        QTest::addColumn<bool>("primeiraConfirmaAntes");
        QTest::newRow("first station commits first") << true;
        QTest::newRow("second station commits first") << false;
    }
    void gravaLogDuasEstacoesEmTransacao() {
        QFETCH(bool, primeiraConfirmaAntes);
        // Station b reads the same procedure, so its audit rows fall in 2013 too.
        auto a = novaEstacao(QStringLiteral("1102387"));
        fixaRelogio(a->DbZel, QStringLiteral("2013-06-01 10:00:00"));
        auto b = novaEstacao(QStringLiteral("1187654"));
        // Baseline for b's tries, taken before either station writes.
        const std::int64_t antesB = insercoesTentadas(b->DbZel);

        a->DbZel.startTransaction();
        // Station a takes audit number 1 and holds it in its open transaction.
        a->GravaLog(QStringLiteral("I"), QStringLiteral("Projeto"), QStringLiteral("2013-1-1"), QString());
        b->DbZel.startTransaction();
        // Station b tries number 1 first, fails on a's uncommitted key, and retries with 2. That
        // is two tries for one row.
        b->GravaLog(QStringLiteral("I"), QStringLiteral("Projeto"), QStringLiteral("2013-1-2"), QString());
        // The second station's first try took number 1, held by the first station.
        QCOMPARE(insercoesTentadas(b->DbZel) - antesB, std::int64_t(2));
        // Commit order is varied; with either order both rows survive.
        if (primeiraConfirmaAntes) {
            a->DbZel.commit();
            b->DbZel.commit();
        } else {
            b->DbZel.commit();
            a->DbZel.commit();
        }
        QCOMPARE(codigosDoAno(a->DbZel, 2013), (QList<int>{1, 2}));
        fw::Query q(a->DbZel);
        q.sql().add(QStringLiteral("select log_cod, log_login, log_chave from logsetor order by log_cod"));
        q.open();
        // The first row by number belongs to station a, proving the second station moved past a's
        // number and not the other way round.
        QCOMPARE(q.field(QStringLiteral("LOG_LOGIN")).asString(), QStringLiteral("1102387"));
        QCOMPARE(q.field(QStringLiteral("LOG_CHAVE")).asString(), QStringLiteral("2013-1-1"));
        q.next();
        QCOMPARE(q.field(QStringLiteral("LOG_LOGIN")).asString(), QStringLiteral("1187654"));
        QCOMPARE(q.field(QStringLiteral("LOG_CHAVE")).asString(), QStringLiteral("2013-1-2"));
        q.close();

        // Afterwards both go on from the top.
        b->GravaLog(QStringLiteral("A"), QStringLiteral("Projeto"), QStringLiteral("2013-1-2"), QString());
        // Once both have committed, each new row continues from the top: b takes 3 and a takes 4.
        a->GravaLog(QStringLiteral("A"), QStringLiteral("Projeto"), QStringLiteral("2013-1-1"), QString());
        QCOMPARE(codigosDoAno(a->DbZel, 2013), (QList<int>{1, 2, 3, 4}));
    }

    // Many audit rows written by two stations at once: each call keeps its row,
    // and the numbers of the year run from 1 with no duplicate and no gap.
    void gravaLogIntercalado_data() {
        // "alternando-a" and "alternando-b" open interleaved transactions in one thread;
        // "paralelo" and "paralelo-transacao" run two threads that write at the same time.
        QTest::addColumn<QString>("modo");
        QTest::addColumn<int>("rodadas");
        QTest::newRow("alternating transactions, first opened commits first") << "alternando-a" << 100;
        QTest::newRow("alternating transactions, last opened commits first") << "alternando-b" << 100;
        QTest::newRow("two threads, one row per statement") << "paralelo" << 150;
        QTest::newRow("two threads, three rows per transaction") << "paralelo-transacao" << 50;
    }
    void gravaLogIntercalado() {
        QFETCH(QString, modo);
        QFETCH(int, rodadas);
        {
            // A throwaway station only fixes the clock for the database. It closes at the end of
            // the block.
            auto relogio = dbs->station();
            fixaRelogio(*relogio, QStringLiteral("2014-02-03 04:05:06"));
        }
        int esperado = 0;
        std::int64_t tentativas = 0;
        if (modo.startsWith(QLatin1String("alternando"))) {
            auto a = novaEstacao(QStringLiteral("1102387"));
            auto b = novaEstacao(QStringLiteral("1187654"));
            // Both stations' baselines are summed, because only the total excess is checked.
            const std::int64_t antes = insercoesTentadas(a->DbZel) + insercoesTentadas(b->DbZel);
            for (int i = 0; i < rodadas; ++i) {
                a->DbZel.startTransaction();
                a->GravaLog(QStringLiteral("I"), QStringLiteral("Projeto"), QStringLiteral("a%1").arg(i), QString());
                b->DbZel.startTransaction();
                b->GravaLog(QStringLiteral("I"), QStringLiteral("Projeto"), QStringLiteral("b%1").arg(i), QString());
                if (modo == QLatin1String("alternando-a")) {
                    a->DbZel.commit();
                    b->DbZel.commit();
                } else {
                    b->DbZel.commit();
                    a->DbZel.commit();
                }
            }
            // In each round a's open row makes b retry once. For 100 rounds that is 200 rows kept
            // and 300 tries.
            tentativas = insercoesTentadas(a->DbZel) + insercoesTentadas(b->DbZel) - antes;
            esperado = 2 * rodadas;
            // Every round the second station met the first one's open row.
            QCOMPARE(tentativas, std::int64_t(esperado + rodadas));
        } else {
            // In transaction mode each commit holds three rows, so the other thread meets more
            // open numbers.
            const bool emTransacao = modo == QLatin1String("paralelo-transacao");
            const int porTransacao = emTransacao ? 3 : 1;
            // Each thread writes only its own entry. The main thread reads the entries after the
            // joins.
            struct Resultado {
                QString erro;
                std::int64_t tentativas = 0;
            };
            Resultado resultados[2];
            const QString local = dbs->mainLocation();
            // Both stations connected before either writes, so their calls overlap.
            std::promise<void> largada;
            // Shared, so both threads wait on the one promise and start writing together.
            std::shared_future<void> sinal = largada.get_future().share();
            std::atomic<int> prontas{0};
            // Every step runs inside try, so a failure is kept in r.erro rather than escaping the
            // thread.
            auto trabalho = [&](int estacao) {
                Resultado& r = resultados[estacao];
                try {
                    // Each thread has its own module and connection, as two workstations would.
                    TDtMdPrincipal p;
                    p.DbZel.setLocation(local);
                    p.DbZel.open();
                    // Gives 1000000 for station 0 and 1000001 for station 1.
                    p.Matricula = QString::number(1000000 + estacao);
                    const std::int64_t antes = insercoesTentadas(p.DbZel);
                    // Counted only after the connection is open and the baseline read, so the
                    // release waits for real readiness.
                    ++prontas;
                    sinal.wait();
                    for (int i = 0; i < rodadas; ++i) {
                        if (emTransacao)
                            p.DbZel.startTransaction();
                        for (int k = 0; k < porTransacao; ++k)
                            p.GravaLog(QStringLiteral("I"), QStringLiteral("Projeto"),
                                       QStringLiteral("%1-%2-%3").arg(estacao).arg(i).arg(k), QString());
                        if (emTransacao)
                            p.DbZel.commit();
                    }
                    // The tries cover only the writing loop, because the baseline was taken before
                    // the release.
                    r.tentativas = insercoesTentadas(p.DbZel) - antes;
                } catch (const std::exception& e) {
                    r.erro = QString::fromUtf8(e.what());
                    // A station that failed counts as ready, so the main thread does not wait out
                    // its whole limit.
                    ++prontas;
                }
            };
            std::thread t0(trabalho, 0);
            std::thread t1(trabalho, 1);
            // Connecting takes a moment; a station that failed counts as ready too.
            for (int espera = 0; prontas.load() < 2 && espera < 3000; ++espera)
                QThread::msleep(10);
            // Released once both are ready, or after at most 3000 waits of 10 ms, about 30 s.
            // set_value must run in either case, or a thread blocked in sinal.wait() would never
            // let join return.
            largada.set_value();
            t0.join();
            t1.join();
            // Errors are checked only after both joins. An earlier QVERIFY return would destroy
            // joinable threads.
            QVERIFY2(resultados[0].erro.isEmpty(), qPrintable(resultados[0].erro));
            QVERIFY2(resultados[1].erro.isEmpty(), qPrintable(resultados[1].erro));
            tentativas = resultados[0].tentativas + resultados[1].tentativas;
            // For example "paralelo-transacao" with 50 rounds gives 2 × 50 × 3 = 300 rows;
            // "paralelo" with 150 rounds gives 300 too.
            esperado = 2 * rodadas * porTransacao;
        }
        auto leitor = dbs->station();
        // A reader of its own starts a fresh snapshot after all commits and sees every row.
        QCOMPARE(codigosDoAno(*leitor, 2014), umAte(esperado));
        // Every call used a distinct log_chave. A distinct count equal to the number of calls
        // shows no call lost its row or wrote twice.
        QCOMPARE(TestDatabases::scalar(*leitor, QStringLiteral("select count(distinct log_chave) from logsetor")).toInt64(),
                 std::int64_t(esperado));
        // Tries can only equal or exceed the rows kept. The excess is the number of collisions,
        // printed for information.
        QVERIFY(tentativas >= esperado);
        qInfo("%s: %d audit rows, %lld collisions retried", qPrintable(modo), esperado,
              static_cast<long long>(tentativas - esperado));
    }

    // A project row another station holds in its open transaction: the save
    // (the cached update applied in a transaction, as the registration window
    // does) fails at once with the server's text and changes nothing; once
    // the other station lets go, the same change goes through.
    void linhaTravadaPorOutraEstacao_data() {
        QTest::addColumn<bool>("exclui");
        QTest::newRow("edit") << false;
        QTest::newRow("delete") << true;
    }
    void linhaTravadaPorOutraEstacao() {
        QFETCH(bool, exclui);
        principal->DbZel.setLocation(dbs->mainLocation());
        principal->DbZel.open();
        principal->Matricula = QStringLiteral("1102387");
        // The project row the other station will lock.
        insereProjeto(principal->DbZel, 2015, 7, 2, QStringLiteral("ORIGINAL"));

        auto outra = dbs->station();
        outra->startTransaction();
        TestDatabases::exec(*outra, QStringLiteral("update projeto set proj_desc = 'DA OUTRA' "
                                                   "where proj_ano = 2015 and proj_num = 7 and proj_tipo = 2"));

        fw::CachedQuery& q = principal->QrProjetos;
        q.sql().add(QStringLiteral("select * from projeto where proj_ano = :ano and proj_tipo = :tipo"));
        q.param(QStringLiteral("ano")).setInt(2015);
        q.param(QStringLiteral("tipo")).setInt(2);
        // The open transaction's change is not visible here, so the list still reads ORIGINAL.
        q.open();
        QCOMPARE(q.field(QStringLiteral("PROJ_DESC")).asString(), QStringLiteral("ORIGINAL"));
        // The edit path enters Edit only when not already in it, because after resumeLastChange
        // the dataset may still be editing.
        auto muda = [&] {
            if (exclui) {
                q.deleteRow();
            } else {
                if (q.state() != fw::Dataset::State::Edit)
                    q.edit();
                q.field(QStringLiteral("PROJ_DESC")).setString(QStringLiteral("NOSSA"));
                q.post();
            }
        };
        // The cached change is applied, audited and committed inside one transaction.
        // commitUpdates clears the cache only after commit succeeds, so a failed save leaves the
        // change ready to retry.
        auto grava = [&] {
            fw::Transaction t(principal->DbZel);
            q.applyUpdates();
            principal->GravaLog(exclui ? QStringLiteral("E") : QStringLiteral("A"), QStringLiteral("Projeto"),
                                QStringLiteral("2015-7-2"), QString());
            t.commit();
            q.commitUpdates();
        };

        muda();
        try {
            grava();
            QFAIL("the save went through a row another station holds");
        } catch (const fw::DbError& e) {
            // The server's conflict must be classed as a lock conflict. The text may be either the
            // update-conflict or the lock-conflict message.
            QVERIFY2(e.isLockConflict(), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QLatin1String("update conflicts with concurrent update")) ||
                         e.message().contains(QLatin1String("lock conflict")),
                     qPrintable(e.message()));
            qInfo("%s refused: %s", exclui ? "delete" : "edit", qPrintable(e.message().simplified()));
        }
        // The failed save leaves no transaction open on the main connection.
        QVERIFY(!principal->DbZel.inTransaction());
        // Brings back the cached change the failed apply left, so the same change can be saved
        // again.
        q.resumeLastChange();
        // Rolling back frees the row. It still holds ORIGINAL and there is no audit row, so the
        // failed save stored nothing.
        outra->rollback();
        QCOMPARE(TestDatabases::scalar(*outra, QStringLiteral("select proj_desc from projeto where proj_num = 7")).toString(),
                 QStringLiteral("ORIGINAL"));
        QCOMPARE(TestDatabases::scalar(*outra, QStringLiteral("select count(*) from logsetor")).toInt64(), std::int64_t(0));

        // Saved again once the row is free.
        if (exclui)
            muda();
        else
            q.post();
        // The same save as before, now against a free row.
        grava();
        QCOMPARE(TestDatabases::scalar(*outra, QStringLiteral("select count(*) from projeto")).toInt64(),
                 std::int64_t(exclui ? 0 : 1));
        if (!exclui)
            QCOMPARE(TestDatabases::scalar(*outra, QStringLiteral("select proj_desc from projeto")).toString(),
                     QStringLiteral("NOSSA"));
        // Only the second, successful save wrote an audit row.
        QCOMPARE(TestDatabases::scalar(*outra, QStringLiteral("select count(*) from logsetor")).toInt64(), std::int64_t(1));
    }

    // The server goes away while the program holds its connections: the next
    // statement raises the driver's text as a lost connection, GravaLog gives
    // up, nothing crashes, and once the server is back only what was committed
    // is there. A server of the case's own, so the shared one stays up.
    void servidorParadoSobOPrograma_data() {
        // Both a stop the server can handle (TERM) and a stop it cannot (KILL).
        QTest::addColumn<int>("sinal");
        QTest::newRow("TERM") << int(SIGTERM);
        QTest::newRow("KILL") << int(SIGKILL);
    }
    void servidorParadoSobOPrograma() {
        QFETCH(int, sinal);
        // A server of this case alone, so stopping it leaves the shared one running.
        PrivateTestServer proprio;
        QString why;
        QVERIFY2(proprio.start(&why), qPrintable(why));
        {
            ServerDatabases bases(proprio.server());
            {
                TDtMdPrincipal p;
                p.DbZel.setLocation(bases.mainLocation());
                p.DbZel.open();
                p.Matricula = QStringLiteral("1102387");
                TDtMod mod(p, bases.researchLocation());
                fixaRelogio(p.DbZel, QStringLiteral("2016-01-02 03:04:05"));
                // Committed before the stop, so audit number 1 must survive.
                p.GravaLog(QStringLiteral("I"), QStringLiteral("Projeto"), QStringLiteral("2016-1-1"), QString());
                // A save half done when the server stops.
                p.DbZel.startTransaction();
                // Left uncommitted when the server stops, so this row must be gone afterwards.
                insereProjeto(p.DbZel, 2016, 2, 1, QStringLiteral("SEM AUDITORIA"));

                // The server stops while the modules still hold their connections.
                QVERIFY2(proprio.signal(sinal, &why), qPrintable(why));

                // Each step must fail as a lost connection, with the driver's text.
                QStringList falhas;
                // A step that succeeds is a failure here. A step that throws must carry a
                // non-empty message classed as a lost connection.
                auto perdida = [&falhas](const char* oque, const std::function<void()>& passo) {
                    try {
                        passo();
                        falhas << QStringLiteral("%1 went on without a server").arg(QLatin1String(oque));
                    } catch (const fw::DbError& e) {
                        qInfo("%s: %s", oque, qPrintable(e.message().simplified()));
                        if (e.message().isEmpty() || !e.isConnectionLost())
                            falhas << QStringLiteral("%1: not a lost connection: \"%2\"").arg(QLatin1String(oque), e.message());
                    }
                };
                perdida("statement in the open transaction", [&] {
                    TestDatabases::exec(p.DbZel, QStringLiteral("update projeto set proj_desc = 'X'"));
                });
                // The commit of the open transaction must fail as a lost connection, so the insert
                // is never confirmed.
                perdida("commit", [&] { p.DbZel.commit(); });
                // The client may take a rollback on a dead line as done (the
                // server drops the transaction itself); if not, it is a lost connection.
                if (p.DbZel.inTransaction()) {
                    // Another error kind is recorded as a failure, but a lost connection here is
                    // accepted.
                    try {
                        p.DbZel.rollback();
                    } catch (const fw::DbError& e) {
                        if (!e.isConnectionLost())
                            falhas << QStringLiteral("rollback: not a lost connection: \"%1\"").arg(e.message());
                    }
                }
                // However the rollback went, the connection no longer counts a transaction open.
                QVERIFY(!p.DbZel.inTransaction());
                perdida("server clock", [&] { p.DataServidor(); });
                // With the server gone, GravaLog must fail and not loop on its number retries.
                perdida("GravaLog", [&] {
                    p.GravaLog(QStringLiteral("I"), QStringLiteral("Projeto"), QStringLiteral("2016-1-3"), QString());
                });
                perdida("research query", [&] {
                    TestDatabases::scalar(mod.Dbprav, QStringLiteral("select count(*) from projpq"));
                });
                // Reopening must also fail while the server is still down.
                perdida("reopening", [&] {
                    p.DbZel.close();
                    p.DbZel.open();
                });
                QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(QLatin1Char('\n'))));
            } // the modules close their dead connections here

            // Restarts the private server so the stored state can be read back.
            QVERIFY2(proprio.resume(&why), qPrintable(why));
            auto volta = bases.station();
            // Only the audit row committed before the stop is there.
            QCOMPARE(codigosDoAno(*volta, 2016), QList<int>{1});
            QCOMPARE(TestDatabases::scalar(*volta, QStringLiteral("select count(*) from projeto")).toInt64(), std::int64_t(0));
            TDtMdPrincipal depois;
            depois.DbZel.setLocation(bases.mainLocation());
            depois.DbZel.open();
            // A new attachment after the restart continues the year's numbering at 2.
            depois.GravaLog(QStringLiteral("I"), QStringLiteral("Projeto"), QStringLiteral("2016-1-4"), QString());
            QCOMPARE(codigosDoAno(*volta, 2016), (QList<int>{1, 2}));
        }
        QVERIFY2(proprio.stop(&why), qPrintable(why));
    }

    // The registration window's own Gravar while the server is gone: the
    // typing is kept and nothing is stored; once the server is back the next
    // Gravar attaches again and saves once, with one audit row.
    void gravarDaJanelaSemServidor_data() { servidorParadoSobOPrograma_data(); }
    void gravarDaJanelaSemServidor() {
        QFETCH(int, sinal);
        PrivateTestServer proprio;
        QString why;
        QVERIFY2(proprio.start(&why), qPrintable(why));
        {
            ServerDatabases bases(proprio.server());
            {
                // Seeds the user and one project of 2016, type 2, and closes the seeding station
                // before the window opens.
                auto semente = bases.station();
                TestDatabases::exec(*semente, QStringLiteral("insert into acesso (acs_matricula, acs_nome) values "
                                                             "('1102387', 'ANA')"));
                TestDatabases::exec(*semente, QStringLiteral("insert into projeto (proj_ano, proj_num, proj_tipo, "
                                                             "proj_coordenador, proj_desc, proj_dtini, proj_dtfim) values "
                                                             "(2016, 1, 2, '1102387', 'ANTES', '2016-01-01', '2016-12-31')"));
            }
            DialogRecorder dialogs;
            TDtMdPrincipal p;
            p.DbZel.setLocation(bases.mainLocation());
            p.DbZel.open();
            p.Matricula = QStringLiteral("1102387");
            // Type 2 matches the seeded row, so the window's list shows it.
            p.TipoProjeto = 2;
            TFrmCalend calendario;
            TFrmCadProjeto janela(p, calendario);
            janela.show();
            QVERIFY(QTest::qWaitForWindowExposed(&janela));
            // Edit mode with changed text, as a user would leave it just before pressing Gravar.
            janela.ui()->BtnEditar->click();
            janela.ui()->PROJ_DESC->setPlainText(QStringLiteral("DEPOIS"));

            // The server stops after the typing and before Gravar.
            QVERIFY2(proprio.signal(sinal, &why), qPrintable(why));
            janela.ui()->BtnGravar->click();
            QVERIFY(!dialogs.messages.isEmpty());
            // The last message tells the user the connection was lost.
            QVERIFY2(dialogs.messages.last().text.startsWith(QStringLiteral("A conexão com o banco de dados foi perdida")),
                     qPrintable(dialogs.messages.last().text));
            // The dataset stays in Edit and the typed text stays in the field, so nothing the user
            // typed is lost.
            QCOMPARE(p.QrProjetos.state(), fw::Dataset::State::Edit);
            QCOMPARE(janela.ui()->PROJ_DESC->toPlainText(), QStringLiteral("DEPOIS"));

            QVERIFY2(proprio.resume(&why), qPrintable(why));
            auto volta = bases.station();
            // Read right after the restart: the failed Gravar stored nothing.
            QCOMPARE(TestDatabases::scalar(*volta, QStringLiteral("select proj_desc from projeto")).toString(),
                     QStringLiteral("ANTES")); // nothing half-saved
            // Gravar after the restart must add no message. A count taken before it shows that.
            const int mensagens = int(dialogs.messages.size());
            janela.ui()->BtnGravar->click();
            // The second Gravar reattaches and saves without raising any dialog.
            QCOMPARE(int(dialogs.messages.size()), mensagens);
            QCOMPARE(p.QrProjetos.state(), fw::Dataset::State::Browse);
            QCOMPARE(TestDatabases::scalar(*volta, QStringLiteral("select count(*) from projeto")).toInt64(),
                     std::int64_t(1));
            QCOMPARE(TestDatabases::scalar(*volta, QStringLiteral("select proj_desc from projeto")).toString(),
                     QStringLiteral("DEPOIS"));
            // One audit row: the failed Gravar wrote none and the successful one wrote exactly
            // one.
            QCOMPARE(TestDatabases::scalar(*volta, QStringLiteral("select count(*) from logsetor")).toInt64(),
                     std::int64_t(1));
        }
        QVERIFY2(proprio.stop(&why), qPrintable(why));
    }
};

// Builds the application object and runs every case of TstServer.
QTEST_MAIN(TstServer)
#include "tst_server.moc"
