// The real program asked to end by a signal while it waits in the sign-in
// window (a modal window's nested event loop), on embedded databases, whose
// engine installs signal handlers of its own, and on a server.
#include "TestDatabases.h"
#include "TestServer.h"

#include "framework/db/Connection.h"
#include "framework/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#ifdef Q_OS_LINUX
#include <signal.h>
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

private slots:
    void initTestCase() {
#ifndef Q_OS_LINUX
        QSKIP("Signals are watched on Linux only");
#endif
    }

    void init() {
        pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(pasta->isValid());
        programa = std::make_unique<QProcess>();
        programa->setProcessChannelMode(QProcess::MergedChannels);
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
        programa->setChildProcessModifier([] { ::signal(SIGHUP, SIG_IGN); });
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
#endif
};

QTEST_GUILESS_MAIN(TstSignals)
#include "tst_signals.moc"
