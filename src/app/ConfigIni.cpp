/*
 * Finds and reads Config.ini into a ConfigIni value, and supplies the trimming and the
 * per-location password that the connection code uses. caminhoPadrao builds the candidate folders
 * with pastasPadrao, and escolhe takes the first that holds the file. ler loads the file once and
 * hands the same IniFile and its folder to each ConexaoConfigurada::ler, so relative password
 * files resolve beside it.
 */
#include "ConfigIni.h"

#include "data/UdtmdPrinc.h"
#include "framework/platform/StandardFolders.h"
#include "framework/text/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Upper case of the letters a to z only, whatever the locale.
QString maiusculasAscii(QString s) {
    // Subtracting 32 maps 'a'..'z' onto 'A'..'Z'. Accented letters stay as they are, so the result
    // never depends on the locale's case rules.
    for (QChar& c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return s;
}

} // namespace

QString ConfigIni::aparado(const QString& s) {
    qsizetype inicio = 0;
    qsizetype fim = s.size();
    // Every code unit at or below 0x20 counts as blank, which covers space, tab, CR, LF and the
    // other controls. For example, " \tabc\r\n" gives "abc". An all-blank string gives empty,
    // because the second loop stops at inicio.
    while (inicio < fim && s[inicio].unicode() <= 0x20)
        ++inicio;
    while (fim > inicio && s[fim - 1].unicode() <= 0x20)
        --fim;
    return s.mid(inicio, fim - inicio);
}

ConfigIni ConfigIni::ler(const QString& caminho) {
    const fw::IniFile ini = fw::IniFile::load(caminho);
    const QString pasta = QFileInfo(caminho).absolutePath();
    ConfigIni c;
    c.principal = ConexaoConfigurada::ler(ini, QStringLiteral("CONEXÃO"), pasta);
    c.pesquisa = ConexaoConfigurada::ler(ini, QStringLiteral("PESQUISA"), pasta);
    c.arquivoHelp = aparado(ini.value(QStringLiteral("HELP"), QStringLiteral("Arquivo HELP")));
    c.enderecoAtualizacao = aparado(ini.value(QStringLiteral("ATUALIZACAO"), QStringLiteral("Endereco")));
    return c;
}

QStringList ConfigIni::pastasPadrao() {
    // The executable's folder always comes first. A config folder the platform cannot name comes
    // back empty and is dropped.
    QStringList pastas{QCoreApplication::applicationDirPath()};
    for (const QString& p : {fw::StandardFolders::userConfig(QStringLiteral("varnel")),
                             fw::StandardFolders::systemConfig(QStringLiteral("varnel"))})
        if (!p.isEmpty())
            pastas << p;
    return pastas;
}

QString ConfigIni::escolhe(const QStringList& pastas) {
    const QString nome = QStringLiteral("Config.ini");
    for (const QString& pasta : pastas) {
        const QFileInfo arquivo(QDir(pasta).filePath(nome));
        if (arquivo.isFile())
            return arquivo.filePath();
    }
    // When no folder has the file, the path points into the first folder, which is the
    // executable's for pastasPadrao. An empty list gives the bare relative name.
    return pastas.isEmpty() ? nome : QDir(pastas.first()).filePath(nome);
}

QString ConfigIni::caminhoPadrao() {
    return escolhe(pastasPadrao());
}

QString ConfigIni::senhaPara(const QString& local) {
    // The match is made on the upper-cased location and anywhere in it, so a path or a server:path
    // matches in any letter case.
    if (maiusculasAscii(local).contains(QLatin1String("DBKORVEL.GDB")))
        return QStringLiteral("qorlex");
    return QString::fromLatin1(TDtMdPrincipal::kSenha);
}
