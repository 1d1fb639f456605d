/*
 * Gives each test case its own copies of an empty main database and an empty research database.
 * templateDir builds the pair once per process with tools/make-demo-db, in a static temporary
 * folder. Each constructor copies both files into the object's own folder. exec, scalar and
 * pinClock run single statements on a connection the caller has already opened.
 */
#include "TestDatabases.h"

#include "framework/db/Connection.h"
#include "framework/db/Statement.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

QString TestDatabases::templateDir() {
    static QTemporaryDir templates;
    static bool built = false;
    // built is set only after success, and a failure ends the process through qFatal, so the build
    // runs at most once.
    if (!built) {
        fw::Connection::prepareEmbeddedEnvironment();
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        // VARNEL_TEST_CHARSET makes the main database as older shared ones
        // were made: "none" or "win1252" (see tools/make-demo-db).
        const QString charset = qEnvironmentVariable("VARNEL_TEST_CHARSET", QStringLiteral("ddl"));
        p.start(QStringLiteral(VARNEL_SOURCE_DIR "/tools/make-demo-db"),
                {QStringLiteral("--empty"), QStringLiteral("--force"), QStringLiteral("--charset"), charset,
                 templates.path()});
        // Waits up to two minutes; merged channels put the tool's error text into the fatal
        // message.
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            qFatal("make-demo-db --empty failed: %s", p.readAll().constData());
        built = true;
    }
    return templates.path();
}

TestDatabases::TestDatabases() {
    const QDir from(templateDir());
    for (const QString& name : {QStringLiteral("zel.fdb"), QStringLiteral("pesquisa.fdb")}) {
        const QString target = QDir(dir_.path()).filePath(name);
        if (!QFile::copy(from.filePath(name), target))
            qFatal("cannot copy the template database %s", qPrintable(name));
        // QFile::copy keeps the template's permissions, so the copy is made writable for its owner
        // before tests change it.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
}

QString TestDatabases::mainPath() const {
    return QDir(dir_.path()).filePath(QStringLiteral("zel.fdb"));
}

QString TestDatabases::researchPath() const {
    return QDir(dir_.path()).filePath(QStringLiteral("pesquisa.fdb"));
}

void TestDatabases::exec(fw::Connection& connection, const QString& sql, const std::vector<fw::Value>& params) {
    fw::Statement st(connection);
    st.prepare(sql);
    st.execute(params);
}

void TestDatabases::pinClock(fw::Connection& connection, const QString& moment) {
    // A literal of the test's own making: the procedure body cannot take parameters.
    exec(connection, QStringLiteral("create or alter procedure DATASISTEMA returns (DATA timestamp) "
                                    "as begin DATA = '%1'; suspend; end")
                         .arg(moment));
}

fw::Value TestDatabases::scalar(fw::Connection& connection, const QString& sql,
                                const std::vector<fw::Value>& params) {
    fw::Statement st(connection);
    st.prepare(sql);
    st.openCursor(params);
    std::vector<fw::Value> row;
    const bool found = st.fetch(row);
    st.closeCursor();
    // Only the first column of the first row is read; no row or no column gives an empty Value.
    if (!found || row.empty())
        return fw::Value();
    // A blob column is read through the same statement, with the declared type of that column.
    if (row[0].holds<fw::BlobId>())
        return st.readBlob(row[0].get<fw::BlobId>(), st.columns()[0].type);
    return row[0];
}
