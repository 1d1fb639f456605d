/*
 * Finds and checks the test database server, copies fresh databases onto it, and runs servers that
 * belong to a single test. TestServer only reads the KEY=VALUE env file that
 * tools/start-test-server writes and probes the port it names; ready turns a missing server into a
 * skip or a failure. ServerDatabases copies the templates named in the env file into a per-case
 * folder and a locked research slot. PrivateTestServer drives the same script with start, stop and
 * resume, and rereads the env file after each start.
 */
#include "TestServer.h"

#include <QtTest>

#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <sys/types.h>

#include "data/UdtmdPrinc.h"
#include "framework/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QLockFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>
#include <stdexcept>

namespace {

// Copies a database file, replacing what was there; the error's text, or empty.
QString copyInto(const QString& from, const QString& to) {
    // QFile::copy will not overwrite an existing file, so the old one is removed first. The copy
    // keeps the template's permissions, so the owner is then given write access.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return QStringLiteral("cannot copy %1 to %2").arg(from, to);
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return QString();
}

} // namespace

TestServer TestServer::shared() {
    QString path = qEnvironmentVariable("VARNEL_TEST_SERVER_ENV");
    if (path.isEmpty())
        path = QDir(QDir::tempPath()).filePath(QStringLiteral("varnel-test-server/env"));
    return fromEnvFile(path);
}

TestServer TestServer::fromEnvFile(const QString& path) {
    TestServer s;
    s.envPath_ = path;
    QFile f(path);
    // A missing file is no exception here: readError_ keeps the reason, and available() reports
    // it.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        s.readError_ = QStringLiteral("no test server: %1 is missing (start one with tools/start-test-server)").arg(path);
        return s;
    }
    while (!f.atEnd()) {
        // Each line is split at its first '=', so a value may itself contain '='. Lines with no
        // key before the '=' are skipped, and a repeated key keeps its last value.
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        const int eq = int(line.indexOf(QLatin1Char('=')));
        if (eq > 0)
            s.env_.insert(line.left(eq), line.mid(eq + 1));
    }
    if (s.host().isEmpty() || s.port() <= 0 || s.root().isEmpty())
        s.readError_ = QStringLiteral("no test server: %1 does not name a server").arg(path);
    return s;
}

bool TestServer::available(QString* why) const {
    auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    if (!readError_.isEmpty())
        return fail(readError_);
    QTcpSocket socket;
    // Probes LocalHost on the env file's port; only a TCP connect within five seconds is checked,
    // with no database attach.
    socket.connectToHost(QHostAddress::LocalHost, quint16(port()));
    if (!socket.waitForConnected(5000))
        return fail(QStringLiteral("no test server: nothing answers on 127.0.0.1:%1 (%2); start one with "
                                   "tools/start-test-server")
                        .arg(port())
                        .arg(socket.errorString()));
    socket.abort();
    return true;
}

bool TestServer::ready(const char* file, int line) const {
    QString why;
    if (available(&why))
        return true;
    // The case fails instead of being skipped when this variable is set. Both outcomes are
    // recorded at the caller's file and line, and the caller must return on false.
    if (qEnvironmentVariableIsSet("VARNEL_TEST_SERVER_REQUIRED"))
        QTest::qFail(qPrintable(why + QStringLiteral(" (VARNEL_TEST_SERVER_REQUIRED is set)")), file, line);
    else
        QTest::qSkip(qPrintable(why), file, line);
    return false;
}

QString TestServer::korvelPath() const {
    return root() + QStringLiteral("/data/DBKORVEL.GDB");
}

std::unique_ptr<fw::Connection> TestServer::connect(const QString& location, const QString& user,
                                                    const QString& password, const QString& name) {
    auto c = std::make_unique<fw::Connection>(name);
    c->setLocation(location);
    c->setUser(user);
    c->setPassword(password);
    c->open();
    return c;
}

QString TestServer::script() {
    return QStringLiteral(VARNEL_SOURCE_DIR "/tools/start-test-server");
}

ServerDatabases::ServerDatabases(const TestServer& server, Content content)
    : server_(server), dir_(server.value(QStringLiteral("VARNEL_TEST_FRESH")) + QStringLiteral("/case-XXXXXX")) {
    if (!dir_.isValid())
        throw std::runtime_error("cannot make a folder for fresh databases below the test server's fresh/");
    const QDir templates(server.value(QStringLiteral("VARNEL_TEST_TEMPLATES")) +
                         (content == Content::Demo ? QStringLiteral("/demo") : QStringLiteral("/empty")));
    QString error = copyInto(templates.filePath(QStringLiteral("zel.fdb")), mainPath());
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());

    // A research slot no other test holds; a lock left by a process that died is taken over.
    const QDir fresh(server.value(QStringLiteral("VARNEL_TEST_FRESH")));
    const int vagas = server.value(QStringLiteral("VARNEL_TEST_PESQUISA_SLOTS")).toInt();
    // Slots are tried from pesquisa_01 up to the count in the env file, and tryLock(0) skips a
    // busy one without waiting. With 4 slots and 01 held elsewhere, this case takes 02. A missing
    // count gives 0 slots and the throw below.
    for (int n = 1; n <= vagas && !slotLock_; ++n) {
        const QString alias = QStringLiteral("pesquisa_%1").arg(n, 2, 10, QLatin1Char('0'));
        auto lock = std::make_unique<QLockFile>(fresh.filePath(alias + QStringLiteral(".lock")));
        if (!lock->tryLock(0))
            continue;
        slotLock_ = std::move(lock);
        slotAlias_ = alias;
        researchPath_ = fresh.filePath(alias + QStringLiteral(".fdb"));
    }
    if (!slotLock_)
        throw std::runtime_error("every research slot of the test server is held by another test");
    // Put in place whole, so the server never sees half a file under the slot's name.
    const QString partial = researchPath_ + QStringLiteral(".part");
    error = copyInto(templates.filePath(QStringLiteral("pesquisa.fdb")), partial);
    // rename replaces the target in one step within the same folder, so the slot's name moves from
    // the old copy straight to the new one.
    if (error.isEmpty() && std::rename(QFile::encodeName(partial).constData(),
                                       QFile::encodeName(researchPath_).constData()) != 0)
        error = QStringLiteral("cannot move %1 into place").arg(partial);
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
}

ServerDatabases::~ServerDatabases() = default;

QString ServerDatabases::mainPath() const {
    return dir_.filePath(QStringLiteral("zel.fdb"));
}

std::unique_ptr<fw::Connection> ServerDatabases::station(const QString& name) const {
    // The credentials come from TDtMdPrincipal, so the station attaches as the program does.
    return TestServer::connect(mainLocation(), QString::fromLatin1(TDtMdPrincipal::kUsuario),
                               QString::fromLatin1(TDtMdPrincipal::kSenha), name);
}

PrivateTestServer::PrivateTestServer() : dir_(QDir::tempPath() + QStringLiteral("/varnel-srv-XXXXXX")) {}

PrivateTestServer::~PrivateTestServer() {
    if (running_)
        stop();
}

bool PrivateTestServer::start(QString* why) {
    // The port is picked only on the first start; later starts and resume reuse it, so locations
    // stay the same.
    if (port_ == 0) {
        // A port the system has just handed out and taken back: free for a moment.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) {
            if (why)
                *why = QStringLiteral("no free port on 127.0.0.1: %1").arg(probe.errorString());
            return false;
        }
        port_ = probe.serverPort();
    }
    if (!run(QStringLiteral("start"), why))
        return false;
    // The script writes the env file at each start; server_ is reloaded from it and probed, so a
    // server that does not answer makes start fail with the reason.
    server_ = TestServer::fromEnvFile(dir_.filePath(QStringLiteral("env")));
    return server_.available(why);
}

bool PrivateTestServer::stop(QString* why) {
    return run(QStringLiteral("stop"), why);
}

bool PrivateTestServer::signal(int signalNumber, QString* why) {
    QFile pidFile(dir_.filePath(QStringLiteral("server.pid")));
    bool ok = pidFile.open(QIODevice::ReadOnly);
    // The pid comes from server.pid in the server's folder; an unreadable or non-positive value
    // fails before any signal is sent.
    const qint64 pid = ok ? QString::fromLatin1(pidFile.readAll()).trimmed().toLongLong(&ok) : 0;
    if (!ok || pid <= 0 || ::kill(pid_t(pid), signalNumber) != 0) {
        if (why)
            *why = QStringLiteral("cannot signal the server of %1").arg(dir_.path());
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    // Signal 0 only checks that the process still exists; the check repeats every 50 ms for up to
    // ten seconds.
    while (::kill(pid_t(pid), 0) == 0 && waited.elapsed() < 10000)
        QThread::msleep(50);
    if (::kill(pid_t(pid), 0) == 0) {
        ::kill(pid_t(pid), SIGKILL); // ignored the request: it must not outlive the case
        QThread::msleep(200);
    }
    // running_ goes false even after a forced kill, so the destructor does not call stop on a
    // server that is gone.
    running_ = false;
    return true;
}

bool PrivateTestServer::resume(QString* why) {
    if (!run(QStringLiteral("resume"), why))
        return false;
    server_ = TestServer::fromEnvFile(dir_.filePath(QStringLiteral("env")));
    return server_.available(why);
}

bool PrivateTestServer::run(const QString& action, QString* why) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(TestServer::script(),
            {QStringLiteral("--port"), QString::number(port_), QStringLiteral("--dir"), dir_.path(), action});
    // Two minutes per action; a script still running after that is killed, and its output so far
    // is reported.
    const bool finished = p.waitForFinished(120000);
    const QString output = QString::fromLocal8Bit(p.readAll());
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (!finished)
            p.kill();
        if (why)
            *why = QStringLiteral("start-test-server %1 failed: %2").arg(action, output);
        // A failed stop still counts the server as stopped, so the destructor does not try again.
        if (action == QLatin1String("stop"))
            running_ = false;
        return false;
    }
    // Success marks the server running after start or resume, and stopped after stop.
    running_ = action != QLatin1String("stop");
    return true;
}
