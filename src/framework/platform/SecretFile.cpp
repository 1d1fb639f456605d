#include "SecretFile.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fw {

namespace {

// Secrets are a line or a key: anything larger is not what was meant.
constexpr qint64 kMaxBytes = 64 * 1024;

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

bool SecretFile::read(const QString& path, QByteArray& contents, QString& error) {
    contents.clear();
    error.clear();
    QFile file;
#ifdef Q_OS_UNIX
    // The permissions are those of the file opened, not of whatever the path
    // names a moment earlier or later.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = QStringLiteral("o arquivo \"%1\" não pôde ser aberto: %2.")
                    .arg(shown(path), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = QStringLiteral("\"%1\" não é um arquivo comum.").arg(shown(path));
        return false;
    }
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::close(fd);
        error = QStringLiteral("o arquivo \"%1\" pode ser lido ou alterado por outros usuários (permissões %2); "
                               "ele só é usado quando apenas o dono tem acesso a ele (chmod 600 \"%1\").")
                    .arg(shown(path), QString::number(st.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0')));
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = QStringLiteral("o arquivo \"%1\" não pôde ser lido: %2.").arg(shown(path), file.errorString());
        return false;
    }
#else
    // Without POSIX permissions the folder's access rules protect the file.
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("o arquivo \"%1\" não pôde ser aberto: %2.").arg(shown(path), file.errorString());
        return false;
    }
#endif
    contents = file.read(kMaxBytes + 1);
    if (contents.size() > kMaxBytes) {
        contents.clear();
        error = QStringLiteral("o arquivo \"%1\" é grande demais (mais de 64 KB).").arg(shown(path));
        return false;
    }
    return true;
}

} // namespace fw
