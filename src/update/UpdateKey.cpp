/*
 * Picks the PEM public key that update signatures are checked against: load returns the
 * machine-wide file's contents when that file exists, and the compiled-in key otherwise. A machine
 * file that group or others may write, or one that cannot be opened, gives an empty key and a
 * Portuguese reason rather than a fallback, so a distrusted file never gives way to the built-in
 * key.
 */
#include "UpdateKey.h"

#include "UpdateKeyBuiltIn.h"
#include "framework/platform/StandardFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString UpdateKey::machineFile() {
    const QString pasta = fw::StandardFolders::systemConfig(QStringLiteral("varnel"));
    return pasta.isEmpty() ? QString() : QDir(pasta).filePath(QStringLiteral("atualizacao.pem"));
}

QByteArray UpdateKey::builtIn() {
    return QByteArray(kUpdateKeyBuiltIn).trimmed();
}

QByteArray UpdateKey::load(const QString& machineFile, const QByteArray& builtIn, QString* error) {
    if (error)
        error->clear();
    const QFileInfo info(machineFile);
    if (machineFile.isEmpty() || !info.exists())
        return builtIn;
    auto falha = [&](const QString& motivo) {
        if (error)
            *error = QStringLiteral("A chave pública de atualização \"%1\" %2")
                         .arg(QDir::toNativeSeparators(machineFile), motivo);
        return QByteArray();
    };
    // Whoever may change the key decides what the program installs.
    if (info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther))
        return falha(QStringLiteral("pode ser alterada por outros usuários além do administrador."));
    QFile arquivo(machineFile);
    if (!arquivo.open(QIODevice::ReadOnly))
        return falha(QStringLiteral("não pôde ser lida: %1.").arg(arquivo.errorString()));
    // At most 64 KiB is read, the same cap readKey puts on a PEM.
    return arquivo.read(64 * 1024).trimmed();
}
