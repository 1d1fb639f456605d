#pragma once

#include <QString>
#include <QStringList>

// What Config.ini says: the main database's location and the help file. Read
// at every activation of the main window; a missing file, section or key
// reads as empty.
struct ConfigIni {
    QString servidor;    // [CONEXÃO] Servidor
    QString arquivoHelp; // [HELP] Arquivo HELP

    static ConfigIni ler(const QString& caminho);
    // The Config.ini of the first folder holding one: beside the executable
    // (a copied folder, ./run), the user's settings folder, the machine's.
    static QString caminhoPadrao();
    static QStringList pastasPadrao();
    // Config.ini in the first of the folders that has it; in the first folder
    // when none has (it reads as empty until someone writes it).
    static QString escolhe(const QStringList& pastas);

    // The SYSDBA password for a location: the DBKORVEL.GDB database has its own.
    static QString senhaPara(const QString& local);
};
