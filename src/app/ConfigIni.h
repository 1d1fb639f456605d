#pragma once

#include <QString>

// What Config.ini, beside the executable, says: the main database's location
// and the help file. Read at every activation of the main window; a missing
// file, section or key reads as empty.
struct ConfigIni {
    QString servidor;    // [CONEXÃO] Servidor
    QString arquivoHelp; // [HELP] Arquivo HELP

    static ConfigIni ler(const QString& caminho);
    static QString caminhoPadrao(); // Config.ini in the executable's folder

    // The SYSDBA password for a location: the DBKORVEL.GDB database has its own.
    static QString senhaPara(const QString& local);
};
