/*
 * Reads the connection keys of one Config.ini section, each trimmed, and turns them into a
 * password and into settings on a fw::Connection. ler only gathers strings. senha reads the
 * password file or the environment variable only when it is asked for. aplica calls senha before
 * it touches the connection.
 */
#include "ConexaoConfigurada.h"

#include "ConfigIni.h"
#include "framework/db/Connection.h"
#include "framework/platform/SecretFile.h"
#include "framework/text/IniFile.h"
#include "framework/ui/UserError.h"

#include <QDir>

ConexaoConfigurada ConexaoConfigurada::ler(const fw::IniFile& ini, const QString& secao, const QString& pastaDoConfig) {
    ConexaoConfigurada c;
    c.secao = secao;
    c.servidor = ConfigIni::aparado(ini.value(secao, QStringLiteral("Servidor")));
    c.usuario = ConfigIni::aparado(ini.value(secao, QStringLiteral("Usuario")));
    c.arquivoSenha = ConfigIni::aparado(ini.value(secao, QStringLiteral("Arquivo Senha")));
    // Only a name that is given gets resolved, so an empty one stays empty and is never read as
    // the folder itself. For example, "senha.txt" beside /etc/varnel/Config.ini becomes
    // /etc/varnel/senha.txt.
    if (!c.arquivoSenha.isEmpty())
        c.arquivoSenha = QDir(pastaDoConfig).absoluteFilePath(c.arquivoSenha);
    c.variavelSenha = ConfigIni::aparado(ini.value(secao, QStringLiteral("Variavel Senha")));
    return c;
}

QString ConexaoConfigurada::senha() const {
    const QString inicio = QStringLiteral("A senha da seção [%1] de Config.ini não pôde ser obtida: ").arg(secao);
    if (!arquivoSenha.isEmpty()) {
        QByteArray conteudo;
        QString erro;
        if (!fw::SecretFile::read(arquivoSenha, conteudo, erro))
            throw fw::UserError(inicio + erro);
        // The first line, as `echo senha > arquivo` leaves it; blanks inside
        // and around are the password's own.
        const qsizetype fimDaLinha = conteudo.indexOf('\n');
        // With no newline the whole content is the line. A file holding only "\n" gives an empty
        // line and the error below.
        QString linha = QString::fromUtf8(fimDaLinha < 0 ? conteudo : conteudo.left(fimDaLinha));
        // Only the carriage return of a CRLF ending is removed. Other trailing blanks stay part of
        // the password.
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        if (linha.isEmpty())
            throw fw::UserError(inicio + QStringLiteral("o arquivo \"%1\" não tem senha na primeira linha.")
                                             .arg(QDir::toNativeSeparators(arquivoSenha)));
        return linha;
    }
    if (!variavelSenha.isEmpty()) {
        const QString valor = qEnvironmentVariable(variavelSenha.toLocal8Bit().constData());
        // A variable set to an empty value counts as not set, the same as a missing one.
        if (valor.isEmpty())
            throw fw::UserError(inicio + QStringLiteral("a variável de ambiente %1 não está definida.").arg(variavelSenha));
        return valor;
    }
    return QString();
}

void ConexaoConfigurada::aplica(fw::Connection& conexao, const QString& usuarioPadrao, const QString& senhaPadrao) const {
    // The password is fetched first, so a file or variable that fails throws before any setter
    // runs.
    const QString senhaDada = senha();
    // The order gives the result. A location resets user and password to the defaults, then the
    // user and password given here override them. With no Servidor, the connection keeps its
    // current user and password unless these replace them.
    if (!servidor.isEmpty()) {
        conexao.setLocation(servidor);
        conexao.setUser(usuarioPadrao);
        conexao.setPassword(senhaPadrao);
    }
    if (!usuario.isEmpty())
        conexao.setUser(usuario);
    if (!senhaDada.isEmpty())
        conexao.setPassword(senhaDada);
}
