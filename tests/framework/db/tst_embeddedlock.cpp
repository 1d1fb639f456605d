// The lock folder of the embedded engine: private to the user, never one
// another local user could have made first or can write into.
#include "framework/db/DbError.h"
#include "framework/db/EmbeddedLock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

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
#endif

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
        QTest::addColumn<QString>("runtime"); // what XDG_RUNTIME_DIR names; "" unset, "-" a missing folder
        QTest::addColumn<QString>("temporaria"); // what is at varnel-firebird-<uid> in the temporary folder
        QTest::addColumn<QString>("esperada"); // "runtime", "temporaria" or "recusa"

        QTest::newRow("runtime folder private") << "700" << "" << "runtime";
        QTest::newRow("runtime folder open to the group") << "750" << "" << "temporaria";
        QTest::newRow("runtime folder of another user") << "alheia" << "" << "temporaria";
        QTest::newRow("runtime folder missing") << "-" << "" << "temporaria";
        QTest::newRow("made afresh") << "" << "" << "temporaria";
        QTest::newRow("ours already") << "" << "700" << "temporaria";
        QTest::newRow("ours, open to the group") << "" << "750" << "recusa";
        QTest::newRow("of another user") << "" << "alheia" << "recusa";
        QTest::newRow("a link in its place") << "" << "link" << "recusa";
        QTest::newRow("a file in its place") << "" << "arquivo" << "recusa";
    }
    void pastaDeTravas() {
        QFETCH(QString, runtime);
        QFETCH(QString, temporaria);
        QFETCH(QString, esperada);
        if ((runtime == QLatin1String("alheia") || temporaria == QLatin1String("alheia")) && ::getuid() != 0)
            QSKIP("Making a folder of another user needs root");

        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QDir dir(base.path());
        QVERIFY(dir.mkdir(QStringLiteral("tmp")));
        const QString tmp = dir.filePath(QStringLiteral("tmp"));
        const QString runtimeDir = runtime.isEmpty() ? QString() : dir.filePath(QStringLiteral("run"));
        if (!runtime.isEmpty() && runtime != QLatin1String("-"))
            QVERIFY(cria(runtimeDir, runtime, QString()));
        const QString naTemporaria = QDir(tmp).filePath(QStringLiteral("varnel-firebird-%1").arg(::getuid()));
        const QString alvoDoLink = dir.filePath(QStringLiteral("alvo"));
        QVERIFY(cria(naTemporaria, temporaria, alvoDoLink));

        QString pasta;
        QString recusa;
        try {
            pasta = fw::embeddedLockFolder(runtimeDir, tmp);
        } catch (const fw::DbError& e) {
            recusa = e.message();
        }

        if (esperada == QLatin1String("recusa")) {
            QVERIFY2(pasta.isEmpty(), qPrintable(pasta));
            QVERIFY2(recusa.startsWith(QStringLiteral("A pasta de travas do banco de dados local \"%1\" não pode ser usada")
                                           .arg(naTemporaria)),
                     qPrintable(recusa));
        } else {
            QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
            QCOMPARE(pasta, esperada == QLatin1String("runtime") ? QDir(runtimeDir).filePath(QStringLiteral("varnel-firebird"))
                                                                : naTemporaria);
            QCOMPARE(modo(pasta), mode_t(0700));
            QVERIFY(QFileInfo(pasta).isDir() && !QFileInfo(pasta).isSymLink());
        }
        // What another user could have planted is left as it was.
        if (temporaria == QLatin1String("link"))
            QCOMPARE(modo(alvoDoLink), mode_t(0755));
        if (temporaria == QLatin1String("750"))
            QCOMPARE(modo(naTemporaria), mode_t(0750));
    }
#endif
};

QTEST_GUILESS_MAIN(TstEmbeddedLock)
#include "tst_embeddedlock.moc"
