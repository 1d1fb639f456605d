#include "EmbeddedLock.h"

#include "DbError.h"
#include "framework/platform/StandardFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fw {

#ifdef Q_OS_UNIX

namespace {

// Why the folder at path cannot be ours alone; empty when it is.
QString whyNotPrivate(const QString& path) {
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return qt_error_string(errno);
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("é um link simbólico, não uma pasta");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("não é uma pasta");
    if (st.st_uid != ::getuid())
        return QStringLiteral("pertence a outro usuário (uid %1)").arg(st.st_uid);
    if ((st.st_mode & 0777) != 0700)
        return QStringLiteral("tem permissões %1; deveria ter 700 (só o dono lê, grava e entra)")
            .arg(st.st_mode & 0777, 3, 8, QLatin1Char('0'));
    return QString();
}

// Makes the folder with mode 0700 unless something is there already; then
// whatever is at path must pass the checks. Empty when it does.
QString makePrivate(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) == 0) {
        // The umask may have taken bits away; the folder is ours and empty.
        ::chmod(native.constData(), 0700);
    } else if (errno != EEXIST) {
        return qt_error_string(errno);
    }
    return whyNotPrivate(path);
}

// Makes the folders leading to path that are missing, with mode 0700 as the
// user's base folders are made. Empty when they are there.
QString makeParents(const QString& path) {
    const QString parent = QFileInfo(path).dir().path();
    if (parent == path || QFileInfo::exists(parent))
        return QString();
    const QString why = makeParents(parent);
    if (!why.isEmpty())
        return why;
    if (::mkdir(QFile::encodeName(parent).constData(), 0700) != 0 && errno != EEXIST)
        return qt_error_string(errno);
    return QString();
}

} // namespace

QString embeddedLockFolder(const QString& runtimeDir, const QString& cacheDir) {
    if (!runtimeDir.isEmpty() && whyNotPrivate(runtimeDir).isEmpty()) {
        const QString folder = QDir(runtimeDir).filePath(QStringLiteral("varnel-firebird"));
        if (makePrivate(folder).isEmpty())
            return folder;
    }
    if (cacheDir.isEmpty())
        throw DbError(QStringLiteral("Não há pasta particular para as travas do banco de dados local: a pasta "
                                     "do usuário não é conhecida. Defina FIREBIRD_LOCK com uma pasta particular."));
    const QString folder = QDir(cacheDir).filePath(QStringLiteral("firebird-lock"));
    QString why = makeParents(folder);
    if (why.isEmpty())
        why = makePrivate(folder);
    if (!why.isEmpty())
        throw DbError(QStringLiteral("A pasta de travas do banco de dados local \"%1\" não pode ser usada: %2.\n"
                                     "Ela deve ser uma pasta do próprio usuário, sem acesso de outros usuários. "
                                     "Remova-a ou defina FIREBIRD_LOCK com uma pasta particular.")
                          .arg(QDir::toNativeSeparators(folder), why));
    return folder;
}

#else

QString embeddedLockFolder(const QString&, const QString&) {
    return QString();
}

#endif

void prepareEmbeddedLock() {
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    const QString folder =
        embeddedLockFolder(qEnvironmentVariable("XDG_RUNTIME_DIR"), StandardFolders::userCache(QStringLiteral("varnel")));
    if (!folder.isEmpty())
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
}

} // namespace fw
