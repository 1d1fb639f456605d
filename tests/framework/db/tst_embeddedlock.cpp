// The lock folder of the embedded engine: private to the user, never one
// another local user could have made first or can write into.
#include "TestDatabases.h"

#include "framework/db/Connection.h"
#include "framework/db/DbError.h"
#include "framework/db/EmbeddedLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
constexpr uid_t kOutroUsuario = 4242;

mode_t modo(const QString& caminho) {
    struct stat st;
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

uid_t dono(const QString& caminho) {
    struct stat st;
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_uid : kOutroUsuario;
}
#endif

// Puts the environment variables named back as they were.
class AmbienteGuardado {
public:
    explicit AmbienteGuardado(std::initializer_list<const char*> nomes) {
        for (const char* nome : nomes)
            antes_.emplace_back(nome, qEnvironmentVariableIsSet(nome) ? std::optional<QByteArray>(qgetenv(nome))
                                                                    : std::nullopt);
    }
    ~AmbienteGuardado() {
        for (const auto& [nome, valor] : antes_)
            if (valor)
                qputenv(nome, *valor);
            else
                qunsetenv(nome);
    }

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> antes_;
};

} // namespace

class TstEmbeddedLock : public QObject {
    Q_OBJECT

#ifdef Q_OS_UNIX
    // Puts at caminho what the row says: "" nothing, "700" or "750" a folder
    // of ours with that mode, "alheia" a folder 700 of another user, "link" a
    // link to a folder of ours (mode 755), "arquivo" a regular file.
    bool cria(const QString& caminho, const QString& oQue, const QString& alvoDoLink) {
        const QByteArray nativo = QFile::encodeName(caminho);
        if (oQue.isEmpty())
            return true;
        if (oQue == QLatin1String("700") || oQue == QLatin1String("750") || oQue == QLatin1String("alheia"))
            return ::mkdir(nativo.constData(), 0700) == 0 &&
                   ::chmod(nativo.constData(), oQue == QLatin1String("750") ? 0750 : 0700) == 0 &&
                   (oQue != QLatin1String("alheia") || ::chown(nativo.constData(), kOutroUsuario, kOutroUsuario) == 0);
        if (oQue == QLatin1String("link"))
            return ::mkdir(QFile::encodeName(alvoDoLink).constData(), 0755) == 0 &&
                   ::chmod(QFile::encodeName(alvoDoLink).constData(), 0755) == 0 &&
                   ::symlink(QFile::encodeName(alvoDoLink).constData(), nativo.constData()) == 0;
        QFile f(caminho);
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
    }
#endif

private slots:
    void initTestCase() {
#ifndef Q_OS_UNIX
        QSKIP("The folder is checked on Unix only");
#endif
    }

#ifdef Q_OS_UNIX
    void pastaDeTravas_data() {
        QTest::addColumn<QString>("runtime"); // what XDG_RUNTIME_DIR names; "" unset, "-" a missing folder,
                                              // "700 e 750" a private one holding our folder with mode 750
        QTest::addColumn<QString>("naCache"); // what is at firebird-lock in the program's cache folder;
                                              // "" nothing, not even the cache folders
        QTest::addColumn<QString>("esperada"); // "runtime", "cache" or "recusa"

        QTest::newRow("runtime folder private") << "700" << "" << "runtime";
        QTest::newRow("runtime folder open to the group") << "750" << "" << "cache";
        QTest::newRow("runtime folder of another user") << "alheia" << "" << "cache";
        QTest::newRow("runtime folder missing") << "-" << "" << "cache";
        QTest::newRow("our folder in the runtime one open to the group") << "700 e 750" << "" << "cache";
        QTest::newRow("made afresh with the cache folders") << "" << "" << "cache";
        QTest::newRow("ours already") << "" << "700" << "cache";
        QTest::newRow("ours, open to the group") << "" << "750" << "recusa";
        QTest::newRow("of another user") << "" << "alheia" << "recusa";
        QTest::newRow("a link in its place") << "" << "link" << "recusa";
        QTest::newRow("a file in its place") << "" << "arquivo" << "recusa";
        QTest::newRow("a file in the cache folder's place") << "" << "pasta arquivo" << "recusa";
    }
    void pastaDeTravas() {
        QFETCH(QString, runtime);
        QFETCH(QString, naCache);
        QFETCH(QString, esperada);
        if ((runtime == QLatin1String("alheia") || naCache == QLatin1String("alheia")) && ::getuid() != 0)
            QSKIP("Making a folder of another user needs root");

        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QDir dir(base.path());
        const QString runtimeDir = runtime.isEmpty() ? QString() : dir.filePath(QStringLiteral("run"));
        if (runtime == QLatin1String("700 e 750")) {
            QVERIFY(cria(runtimeDir, QStringLiteral("700"), QString()));
            QVERIFY(cria(QDir(runtimeDir).filePath(QStringLiteral("varnel-firebird")), QStringLiteral("750"), QString()));
        } else if (!runtime.isEmpty() && runtime != QLatin1String("-")) {
            QVERIFY(cria(runtimeDir, runtime, QString()));
        }
        // The user's cache folder and the program's in it, as ~/.cache/varnel.
        const QString cache = dir.filePath(QStringLiteral("home/.cache/varnel"));
        const QString naPasta = QDir(cache).filePath(QStringLiteral("firebird-lock"));
        const QString alvoDoLink = dir.filePath(QStringLiteral("alvo"));
        if (naCache == QLatin1String("pasta arquivo")) {
            QVERIFY(QDir().mkpath(QFileInfo(cache).path()));
            QVERIFY(cria(cache, QStringLiteral("arquivo"), QString()));
        } else if (!naCache.isEmpty()) {
            QVERIFY(QDir().mkpath(cache));
            QVERIFY(cria(naPasta, naCache, alvoDoLink));
        }

        QString pasta;
        QString recusa;
        try {
            pasta = fw::embeddedLockFolder(runtimeDir, cache);
        } catch (const fw::DbError& e) {
            recusa = e.message();
        }

        if (esperada == QLatin1String("recusa")) {
            QVERIFY2(pasta.isEmpty(), qPrintable(pasta));
            QVERIFY2(recusa.startsWith(QStringLiteral("A pasta de travas do banco de dados local \"%1\" não pode ser usada")
                                           .arg(naPasta)),
                     qPrintable(recusa));
        } else {
            QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
            QCOMPARE(pasta, esperada == QLatin1String("runtime") ? QDir(runtimeDir).filePath(QStringLiteral("varnel-firebird"))
                                                                : naPasta);
            QCOMPARE(modo(pasta), mode_t(0700));
            QCOMPARE(dono(pasta), ::getuid());
            QVERIFY(QFileInfo(pasta).isDir() && !QFileInfo(pasta).isSymLink());
        }
        // Folders made on the way are the user's alone too.
        if (esperada == QLatin1String("cache") && naCache.isEmpty())
            for (const QString& feita : {cache, QFileInfo(cache).path()})
                QCOMPARE(modo(feita), mode_t(0700));
        // What another user could have planted is left as it was.
        if (naCache == QLatin1String("link"))
            QCOMPARE(modo(alvoDoLink), mode_t(0755));
        if (naCache == QLatin1String("750"))
            QCOMPARE(modo(naPasta), mode_t(0750));
    }

    // With no runtime folder, the session's folder is made in the user's
    // cache folder before the engine first runs; the engine (which, run as
    // root, gives a lock folder it makes itself to its own user) keeps its
    // files there and leaves the folder ours, so the next start takes it again.
    void pastaDaSessao() {
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString cache = QDir(base.path()).filePath(QStringLiteral("cache"));
        const AmbienteGuardado guardado({"FIREBIRD_LOCK", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"});
        qunsetenv("FIREBIRD_LOCK");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));

        fw::Connection::prepareEmbeddedEnvironment();
        const QString pasta = QDir(cache).filePath(QStringLiteral("varnel/firebird-lock"));
        QCOMPARE(qEnvironmentVariable("FIREBIRD_LOCK"), pasta);
        TestDatabases dbs;
        fw::Connection conexao(QStringLiteral("ZEL"));
        conexao.setLocation(dbs.mainPath());
        conexao.setUser(QStringLiteral("SYSDBA"));
        conexao.open();
        QVERIFY2(!QDir(pasta).isEmpty(QDir::Files | QDir::Hidden | QDir::System), "the engine keeps its lock files elsewhere");
        conexao.close();

        QCOMPARE(dono(pasta), ::getuid());
        QCOMPARE(modo(pasta), mode_t(0700));
        QCOMPARE(fw::embeddedLockFolder(QString(), QDir(cache).filePath(QStringLiteral("varnel"))), pasta);
    }
#endif
};

QTEST_GUILESS_MAIN(TstEmbeddedLock)
#include "tst_embeddedlock.moc"
