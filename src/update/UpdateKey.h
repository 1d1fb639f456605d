#pragma once

#include <QByteArray>
#include <QString>

// Where the institution's public key for the update's signatures comes from:
// the file an administrator puts in the machine's settings folder
// (/etc/varnel/atualizacao.pem), else the key built into the client. Only
// the machine's folder is looked in: a user's own settings cannot make the
// program trust another key.
class UpdateKey {
public:
    // /etc/varnel/atualizacao.pem; empty where there is no machine folder.
    static QString machineFile();
    // The key the build named (CMake's VARNEL_UPDATE_PUBLIC_KEY); empty when none.
    static QByteArray builtIn();

    // The PEM text of machineFile when that file exists, else builtIn.
    // Empty when neither, or when the machine's file cannot be trusted, then
    // with the reason in error (Portuguese).
    static QByteArray load(const QString& machineFile, const QByteArray& builtIn, QString* error);
    static QByteArray installed(QString* error) { return load(machineFile(), builtIn(), error); }
};
