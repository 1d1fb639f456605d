#pragma once

#include <QString>

namespace fw {
class Connection;
class IniFile;
} // namespace fw

// What one section of Config.ini says about a database connection: where
// the database is, the user, and where the password comes from. A blank or
// missing key keeps the built-in value, so one package serves every
// installation and the passwords need not be written into Config.ini.
class ConexaoConfigurada {
public:
    QString secao;         // the section read, named in messages
    QString servidor;      // Servidor: the database's location
    QString usuario;       // Usuario
    QString arquivoSenha;  // Arquivo Senha: a file only its owner may read
    QString variavelSenha; // Variavel Senha: the name of an environment variable

    // A relative Arquivo Senha is taken from pastaDoConfig, Config.ini's folder.
    static ConexaoConfigurada ler(const fw::IniFile& ini, const QString& secao, const QString& pastaDoConfig);

    // The password set up: the first line of Arquivo Senha when it is given,
    // else the value of Variavel Senha when that is given, else empty (the
    // built-in one applies). Throws fw::UserError, in words, when the one
    // named cannot be had: a file others may read, a variable not set.
    QString senha() const;

    // Points the connection at what is set. A location given brings the
    // built-in user and password with it; a user or password given then
    // replaces them. Nothing is changed when the password cannot be had.
    void aplica(fw::Connection& conexao, const QString& usuarioPadrao, const QString& senhaPadrao) const;
};
