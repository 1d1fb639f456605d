#pragma once

#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QLockFile;

namespace fw {
class Connection;
}

// A Firebird server on 127.0.0.1 run by tools/start-test-server, as the env
// file it writes describes it (KEY=VALUE lines).
//
//   TestServer server = TestServer::shared();
//   if (!server.ready(__FILE__, __LINE__))
//       return;
//   ServerDatabases dbs(server);           // fresh databases for this case
//   principal.DbZel.setLocation(dbs.mainLocation());
//   TDtMod mod(principal, dbs.researchLocation());
class TestServer {
public:
    // The shared server: the env file named by VARNEL_TEST_SERVER_ENV, else
    // varnel-test-server/env in the temporary folder (where the script puts it).
    static TestServer shared();
    static TestServer fromEnvFile(const QString& path);

    // The env file was read and the server's port takes connections; otherwise
    // says why not, for a QSKIP.
    bool available(QString* why = nullptr) const;
    // For a test case: true when the server is there; otherwise skips the
    // case, or fails it when VARNEL_TEST_SERVER_REQUIRED is set (as CI does,
    // so a server that died after start cannot pass for a skipped one).
    bool ready(const char* file, int line) const;

    QString value(const QString& key) const { return env_.value(key); }
    QString host() const { return value(QStringLiteral("VARNEL_TEST_SERVER")); } // "127.0.0.1/3055"
    int port() const { return value(QStringLiteral("VARNEL_TEST_SERVER_PORT")).toInt(); }
    QString root() const { return value(QStringLiteral("VARNEL_TEST_SERVER_ROOT")); }
    // "host/port:" followed by an alias or a path on the server.
    QString location(const QString& aliasOrPath) const { return host() + QLatin1Char(':') + aliasOrPath; }

    // The demo databases behind the server's aliases; shared by every test,
    // so only to be read.
    QString mainAlias() const { return value(QStringLiteral("VARNEL_TEST_ZEL")); }         // SYSDBA / mzp38K&51
    QString researchAlias() const { return value(QStringLiteral("VARNEL_TEST_PESQUISA")); } // sysdba / mzp38K&51.
    QString korvelAlias() const { return value(QStringLiteral("VARNEL_TEST_KORVEL")); }     // SYSDBA / qorlex
    // The same DBKORVEL.GDB named by its path on the server.
    QString korvelPath() const;

    // Opens a connection of the program's kind with these credentials; throws DbError.
    static std::unique_ptr<fw::Connection> connect(const QString& location, const QString& user,
                                                   const QString& password,
                                                   const QString& name = QStringLiteral("ZEL"));

    static QString script(); // tools/start-test-server

private:
    QString envPath_;
    QString readError_;
    QMap<QString, QString> env_;
};

// Fresh databases on a server for one test case. The main one is a copy in a
// folder of its own below the server's fresh/ folder, attached by its path
// (the server's default security database: SYSDBA / mzp38K&51). The research
// one is a copy in a research slot, fresh/pesquisa_NN.fdb, reached through the
// alias pesquisa_NN whose security database holds sysdba / mzp38K&51.; the
// slot is held with a lock file while this object lives. Close every
// connection to them before this object goes.
class ServerDatabases {
public:
    enum class Content { Empty, Demo };
    explicit ServerDatabases(const TestServer& server, Content content = Content::Empty);
    ~ServerDatabases();
    ServerDatabases(const ServerDatabases&) = delete;
    ServerDatabases& operator=(const ServerDatabases&) = delete;

    QString mainLocation() const { return server_.location(mainPath()); }
    QString researchLocation() const { return server_.location(slotAlias_); }
    QString mainPath() const;
    QString researchPath() const { return researchPath_; }

    // Another station: an attachment of its own to the main database with the
    // program's credentials.
    std::unique_ptr<fw::Connection> station(const QString& name = QStringLiteral("ZEL")) const;

private:
    TestServer server_;
    QTemporaryDir dir_;
    std::unique_ptr<QLockFile> slotLock_;
    QString slotAlias_;
    QString researchPath_;
};

// A server of a test's own, on a free port and in a folder of its own, for
// cases that stop the server under the program. Stopped when destroyed.
class PrivateTestServer {
public:
    PrivateTestServer();
    ~PrivateTestServer();
    PrivateTestServer(const PrivateTestServer&) = delete;
    PrivateTestServer& operator=(const PrivateTestServer&) = delete;

    // Builds it afresh and starts it; false with the script's output in *why.
    bool start(QString* why = nullptr);
    // Stops it; its databases stay.
    bool stop(QString* why = nullptr);
    // Ends it with a signal, as an operator or a crash would (TERM: it ends
    // its attachments; KILL: it just goes); its databases stay.
    bool signal(int signalNumber, QString* why = nullptr);
    // Starts it again on the databases it had.
    bool resume(QString* why = nullptr);
    bool running() const { return running_; }

    // Valid once started.
    const TestServer& server() const { return server_; }

private:
    bool run(const QString& action, QString* why);

    QTemporaryDir dir_;
    int port_ = 0;
    bool running_ = false;
    TestServer server_;
};
