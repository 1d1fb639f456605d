// The real program asked to end by a signal while it waits in the sign-in
// window (a modal window's nested event loop), on embedded databases, whose
// engine installs signal handlers of its own, and on a server; and the
// import, which returns to no event loop until it ends, asked the same.
#include "DialogRecorder.h"
#include "TestDatabases.h"
#include "TestServer.h"

#include "app/Startup.h"
#include "data/UdtMod.h"
#include "data/UdtmdPrinc.h"
#include "framework/db/Connection.h"
#include "framework/db/Query.h"
#include "framework/db/Statement.h"
#include "framework/db/Transaction.h"
#include "framework/platform/TerminationRequest.h"
#include "framework/platform/TerminationSignals.h"
#include "framework/ui/ErrorGuard.h"
#include "import/ImportaProjetos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#ifdef Q_OS_LINUX
#include <signal.h>
#include <unistd.h>
#endif

class TstSignals : public QObject {
    Q_OBJECT

    // The program in a folder of its own, so its built-in locations
    // (dados/ beside the executable) and its Config.ini are the test's.
    std::unique_ptr<QTemporaryDir> pasta;
    std::unique_ptr<QProcess> programa;

    QString caminho(const QString& nome) const { return pasta->filePath(nome); }

    void instala(const TestDatabases& dbs, const QString& servidor) {
        QVERIFY(QFile::copy(QStringLiteral(VARNEL_EXECUTABLE), caminho(QStringLiteral("varnel"))));
        QVERIFY(QFile::setPermissions(caminho(QStringLiteral("varnel")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QDir(pasta->path()).mkdir(QStringLiteral("dados")));
        QVERIFY(QFile::copy(dbs.mainPath(), caminho(QStringLiteral("dados/zel.fdb"))));
        QVERIFY(QFile::copy(dbs.researchPath(), caminho(QStringLiteral("dados/pesquisa.fdb"))));
        QFile config(caminho(QStringLiteral("Config.ini")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("[CONEXÃO]\nServidor=%1\n").arg(servidor).toUtf8());
    }

    // The files the program holds open.
    QStringList abertos() const {
        QStringList arquivos;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(programa->processId()));
        for (const QFileInfo& fd : fds.entryInfoList(QDir::NoDotAndDotDot | QDir::System | QDir::Files))
            arquivos << fd.symLinkTarget();
        return arquivos;
    }

    // The monitoring tables are a snapshot per transaction: a fresh one each time.
    static qint64 anexacoesDe(fw::Connection& estacao, qint64 pid) {
        fw::Transaction t(estacao);
        return TestDatabases::scalar(estacao, QStringLiteral("select count(*) from mon$attachments "
                                                             "where mon$remote_pid = ?"),
                                     {fw::Value(std::int64_t(pid))})
            .toInt64();
    }

#ifdef Q_OS_LINUX
    // The program starts with no signal blocked, as a shell starts it: a
    // child inherits the mask main() set here for the import's case.
    static void comoDoShell() {
        sigset_t nenhum;
        sigemptyset(&nenhum);
        ::sigprocmask(SIG_SETMASK, &nenhum, nullptr);
    }
#endif

    // The research rows in the order the server hands them to the import.
    static QStringList ordemDaOrigem(fw::Connection& pesquisa) {
        fw::Query q(pesquisa);
        q.sql().add(QStringLiteral("select * from projpq,recursos  "));
        q.sql().add(QStringLiteral("where pq_coord=rh_cod  and pq_dtfim>='01/01/2010' "));
        q.open();
        QStringList codigos;
        for (; !q.eof(); q.next())
            codigos << q.field(QStringLiteral("PQ_COD")).asString();
        return codigos;
    }

    // The codes taken over, in code order.
    static QStringList codigosImportados(fw::Connection& principal) {
        fw::Query q(principal);
        q.sql().add(QStringLiteral("select proj_codpesquisa from projeto where proj_codpesquisa is not null "
                                   "order by proj_codpesquisa"));
        q.open();
        QStringList codigos;
        for (; !q.eof(); q.next())
            codigos << q.field(QStringLiteral("PROJ_CODPESQUISA")).asString();
        return codigos;
    }

    // What the program writes on stderr through Qt's messages, while a case listens.
    static QStringList& mensagens() {
        static QStringList lista;
        return lista;
    }
    static void anotaMensagem(QtMsgType, const QMessageLogContext&, const QString& texto) { mensagens() << texto; }

private slots:
    void initTestCase() {
#ifndef Q_OS_LINUX
        QSKIP("Signals are watched on Linux only");
#endif
        preparaAplicacao(*qApp);
    }

    void init() {
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
        programa = std::make_unique<QProcess>();
        programa->setProcessChannelMode(QProcess::MergedChannels);
#ifdef Q_OS_LINUX
        programa->setChildProcessModifier(comoDoShell);
#endif
    }

    void cleanup() {
        if (programa->state() != QProcess::NotRunning) {
            programa->kill();
            programa->waitForFinished();
        }
        programa.reset();
        pasta.reset();
    }

#ifdef Q_OS_LINUX
    void encerraAoPedido_data() {
        QTest::addColumn<int>("sinal");
        QTest::addColumn<bool>("noServidor"); // the main database on a server, the research one embedded
        QTest::newRow("TERM") << int(SIGTERM) << false;
        QTest::newRow("INT") << int(SIGINT) << false;
        QTest::newRow("HUP") << int(SIGHUP) << false;
        QTest::newRow("TERM, main database on a server") << int(SIGTERM) << true;
    }
    void encerraAoPedido() {
        QFETCH(int, sinal);
        QFETCH(bool, noServidor);
        TestDatabases dbs;
        const TestServer server = TestServer::shared();
        std::unique_ptr<ServerDatabases> remotos;
        std::unique_ptr<fw::Connection> estacao;
        if (noServidor) {
            if (!server.ready(__FILE__, __LINE__))
                return;
            remotos = std::make_unique<ServerDatabases>(server);
            estacao = remotos->station();
        }
        instala(dbs, remotos ? remotos->mainLocation() : QString());
        if (QTest::currentTestFailed())
            return;

        programa->start(caminho(QStringLiteral("varnel")), {});
        QVERIFY2(programa->waitForStarted(), qPrintable(programa->errorString()));
        // Up: both databases attached, the sign-in window waiting.
        const QString principal = QFileInfo(caminho(QStringLiteral("dados/zel.fdb"))).canonicalFilePath();
        const QString pesquisa = QFileInfo(caminho(QStringLiteral("dados/pesquisa.fdb"))).canonicalFilePath();
        auto noAr = [&] {
            const QStringList arquivos = abertos();
            const bool principalAberto = estacao ? anexacoesDe(*estacao, programa->processId()) > 0
                                                 : arquivos.contains(principal);
            return principalAberto && arquivos.contains(pesquisa);
        };
        QTRY_VERIFY2_WITH_TIMEOUT(noAr() || programa->state() == QProcess::NotRunning, "the program did not come up",
                                  60000);
        QVERIFY2(programa->state() == QProcess::Running, programa->readAll().constData());
        QTest::qWait(200);

        QVERIFY(::kill(pid_t(programa->processId()), sinal) == 0);
        QVERIFY2(programa->waitForFinished(5000), "still running after the signal");
        const QByteArray saida = programa->readAll();
        QVERIFY2(programa->exitStatus() == QProcess::NormalExit, saida.constData());
        QCOMPARE(programa->exitCode(), 128 + sinal);
        if (estacao)
            QCOMPARE(anexacoesDe(*estacao, programa->processId()), 0);
    }

    // Started with HUP ignored (as nohup starts programs), it goes on ignoring it.
    void sinalIgnoradoNoInicio() {
        TestDatabases dbs;
        instala(dbs, QString());
        if (QTest::currentTestFailed())
            return;
        programa->setChildProcessModifier([] {
            comoDoShell();
            ::signal(SIGHUP, SIG_IGN);
        });
        programa->start(caminho(QStringLiteral("varnel")), {});
        QVERIFY(programa->waitForStarted());
        const QString principal = QFileInfo(caminho(QStringLiteral("dados/zel.fdb"))).canonicalFilePath();
        QTRY_VERIFY_WITH_TIMEOUT(abertos().contains(principal) || programa->state() == QProcess::NotRunning, 60000);
        QVERIFY(::kill(pid_t(programa->processId()), SIGHUP) == 0);
        QVERIFY(!programa->waitForFinished(1000));
        programa->terminate();
        QVERIFY(programa->waitForFinished(5000));
        QCOMPARE(programa->exitCode(), 128 + SIGTERM);
    }

    // The import asked to end once a batch is committed: it commits the rows
    // of the batch in progress and stops there, with no window, saying on
    // stderr how many projects it took over; nothing it read is lost or
    // half-stored, and the next run takes over the rest.
    void importacaoInterrompida_data() {
        QTest::addColumn<int>("sinal");
        QTest::newRow("TERM") << int(SIGTERM);
        QTest::newRow("INT") << int(SIGINT);
        QTest::newRow("HUP") << int(SIGHUP);
    }
    void importacaoInterrompida() {
        QFETCH(int, sinal);
        // Long enough that a run to the end would take several seconds.
        constexpr int kFonte = 4000;
        TestDatabases dbs;
        TDtMdPrincipal principal;
        principal.DbZel.setLocation(dbs.mainPath());
        principal.DbZel.open();
        TDtMod mod(principal, dbs.researchPath());
        principal.Matricula = QStringLiteral("1102387");
        principal.Nivel = 1;
        principal.Modulo = 2;
        TestDatabases::exec(principal.DbZel, QStringLiteral("insert into acesso (acs_matricula, acs_nome, acs_nivel, "
                                                            "acs_modulo) values ('1000001', 'MARIA', 2, 2)"));
        {
            fw::Connection pesquisa(QStringLiteral("PESQ"));
            pesquisa.setLocation(dbs.researchPath());
            pesquisa.setUser(QStringLiteral("SYSDBA"));
            pesquisa.open();
            TestDatabases::exec(pesquisa,
                                QStringLiteral("insert into recursos (rh_cod, rh_nome) values ('1000001', 'MARIA')"));
            fw::Statement insere(pesquisa);
            insere.prepare(QStringLiteral("insert into projpq (pq_cod, pq_coord, pq_dtini, pq_dtfim, pq_desc) "
                                          "values (?, '1000001', '2010-01-01', '2012-12-31', 'X')"));
            pesquisa.startTransaction();
            for (int i = 1; i <= kFonte; ++i)
                insere.execute({QStringLiteral("2011%1").arg(i, 4, 10, QLatin1Char('0'))});
            pesquisa.commit();
        }
        fw::Connection outra(QStringLiteral("ZEL"));
        outra.setLocation(dbs.mainPath());
        outra.setUser(QStringLiteral("SYSDBA"));
        outra.open();
        const QString guardados = QStringLiteral("select count(*) from projeto where proj_codpesquisa is not null");
        auto conta = [&outra](const QString& sql) { return TestDatabases::scalar(outra, sql).toInt64(); };

        // As the program listens: the signal becomes the request the import asks about.
        fw::TerminationRequest::clear();
        fw::TerminationSignals sinais;
        connect(&sinais, &fw::TerminationSignals::requested, this, [](int status) { fw::TerminationRequest::post(status); });
        bool enviado = false;
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, this, [&] {
            if (!enviado && conta(guardados) > 0)
                enviado = ::kill(::getpid(), sinal) == 0;
        });
        vigia.start(20);
        DialogRecorder dialogs;
        mensagens().clear();
        const QtMessageHandler anterior = qInstallMessageHandler(anotaMensagem);
        const bool terminou = fw::guarded(nullptr, [&] { ImportaProjetos::executa(principal, mod, nullptr); });
        qInstallMessageHandler(anterior);
        vigia.stop();

        QVERIFY(terminou);
        QVERIFY2(enviado, "no batch was committed before the run ended");
        QCOMPARE(fw::TerminationRequest::exitStatus(), 128 + sinal);
        QVERIFY2(dialogs.shownWindows.isEmpty(), qPrintable(dialogs.shownWindows.join(QLatin1Char(','))));
        QVERIFY(dialogs.messages.isEmpty());
        const std::int64_t n = conta(guardados);
        // Stopped within a batch or two of the signal, far from the end.
        QVERIFY2(n > 0 && n < kFonte / 2, qPrintable(QString::number(n)));
        const QString linha = mensagens().filter(QStringLiteral("Importação interrompida")).value(0);
        QCOMPARE(linha, QStringLiteral("Importação interrompida: %1 projetos importados.").arg(n));
        // What is stored is the first rows read, each once: the batch in
        // progress was committed whole with the ones before it.
        QStringList lidos = ordemDaOrigem(mod.Dbprav).mid(0, int(n));
        lidos.sort();
        QCOMPARE(codigosImportados(outra), lidos);

        fw::TerminationRequest::clear();
        QVERIFY(fw::guarded(nullptr, [&] { ImportaProjetos::executa(principal, mod, nullptr); }));
        QCOMPARE(conta(guardados), std::int64_t(kFonte));
        QCOMPARE(conta(QStringLiteral("select count(distinct proj_codpesquisa) from projeto")), std::int64_t(kFonte));
    }
#endif
};

int main(int argc, char** argv) {
    // As the program does, before any thread exists: the signals the import
    // case sends this process reach only its watcher.
    fw::TerminationSignals::block();
    QApplication app(argc, argv);
    TstSignals t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_signals.moc"
