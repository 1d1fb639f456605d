#include "StandardFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace fw {

namespace {
// The generic locations, not Qt's per-application ones: those would name the
// folder after the organisation and the application's display name.
QString under(QStandardPaths::StandardLocation location, const QString& program) {
    const QString base = QStandardPaths::writableLocation(location);
    return base.isEmpty() ? QString() : QDir(base).filePath(program);
}
} // namespace

QString StandardFolders::userConfig(const QString& program) {
    return under(QStandardPaths::GenericConfigLocation, program);
}

QString StandardFolders::systemConfig(const QString& program) {
#ifdef Q_OS_UNIX
    return QStringLiteral("/etc/") + program;
#else
    Q_UNUSED(program)
    return QString();
#endif
}

QString StandardFolders::userData(const QString& program) {
    return under(QStandardPaths::GenericDataLocation, program);
}

QString StandardFolders::userCache(const QString& program) {
    return under(QStandardPaths::GenericCacheLocation, program);
}

QString StandardFolders::userDownloads() {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return downloads.isEmpty() ? QDir::homePath() : downloads;
}

} // namespace fw
