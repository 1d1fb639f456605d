#pragma once

#include "ConexaoConfigurada.h"

#include <QString>
#include <QStringList>

// What Config.ini says: each database's connection, the help file and the
// update's address. Read at every activation of the main window; a missing
// file, section or key reads as empty.
struct ConfigIni {
    ConexaoConfigurada principal; // [CONEXÃO]
    ConexaoConfigurada pesquisa;  // [PESQUISA]
    QString arquivoHelp;          // [HELP] Arquivo HELP
    QString enderecoAtualizacao;  // [ATUALIZACAO] Endereco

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

    // A value without the blanks and control characters at either end, as
    // the sibling system trims what it reads.
    static QString aparado(const QString& s);
};
