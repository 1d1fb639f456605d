/*
 * Offers and creates the demonstration database files when no server is configured. faltam decides
 * whether to ask. oferece asks, runs cria under a wait cursor and returns Recusados, Prontos or
 * Falhou, logging and showing the reason on failure. ferramentaPadrao picks the external tool that
 * cria runs. cria has the tool fill a new temporary folder inside the target folder, then moves in
 * only the files that are not already there.
 */
#include "BancosDemo.h"

#include "data/Schema.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/WaitCursor.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#ifndef VARNEL_SHARE_FROM_BIN
// The share folder's location relative to the executable's folder, unless the build defines it
// otherwise.
#define VARNEL_SHARE_FROM_BIN "../share/varnel"
#endif
#ifndef VARNEL_DEMO_DB_TOOL
#define VARNEL_DEMO_DB_TOOL ""
#endif

namespace {

// The pair of files that every check and move in this file works over.
const QStringList& arquivos() {
    static const QStringList nomes{QStringLiteral("zel.fdb"), QStringLiteral("pesquisa.fdb")};
    return nomes;
}

// Creates the pair in a folder of its own inside pasta, so that a failure
// leaves nothing half made where the program looks, then moves in the files
// that are missing. Gives the reason on failure, empty on success.
QString cria(const QString& pasta, const QString& ferramenta) {
    const QString nativa = QDir::toNativeSeparators(pasta);
    if (!QDir().mkpath(pasta))
        return QStringLiteral("Não foi possível criar a pasta %1.").arg(nativa);
    // The temporary folder sits inside pasta, so the files reach their place with a rename inside
    // pasta. QTemporaryDir removes the folder and whatever is left in it when cria returns.
    QTemporaryDir novos(QDir(pasta).filePath(QStringLiteral(".novos-XXXXXX")));
    if (!novos.isValid())
        return QStringLiteral("Não foi possível escrever na pasta %1: %2").arg(nativa, novos.errorString());

    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The tool gets the temporary folder as its only argument. Its merged output is returned as
    // the reason if it fails.
    p.start(ferramenta, {novos.path()});
    if (!p.waitForStarted())
        return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(ferramenta), p.errorString());
    // After kLimiteMs the tool is killed and waited for, so the child process does not outlive the
    // call.
    if (!p.waitForFinished(BancosDemo::kLimiteMs)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("%1 não terminou a tempo.").arg(QDir::toNativeSeparators(ferramenta));
    }
    const QString saida = QString::fromLocal8Bit(p.readAll()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return saida.isEmpty() ? QStringLiteral("%1 falhou.").arg(QDir::toNativeSeparators(ferramenta)) : saida;

    for (const QString& nome : arquivos()) {
        const QString destino = QDir(pasta).filePath(nome);
        // A file already in pasta is kept and the new copy goes with the temporary folder. For
        // example, with only zel.fdb present, only pesquisa.fdb is moved.
        if (QFileInfo::exists(destino))
            continue;
        if (!QFile::rename(QDir(novos.path()).filePath(nome), destino))
            return QStringLiteral("Não foi possível gravar %1.").arg(QDir::toNativeSeparators(destino));
    }
    return QString();
}

} // namespace

bool BancosDemo::faltam(const QString& servidorConfig, const QString& pasta, bool pastaDoUsuario) {
    // Asks only when no server is configured, the schema has embedded local databases and pasta is
    // the user's own folder. Then a single missing file is enough to return true.
    if (!servidorConfig.isEmpty() || !schema::locaisEmbutidos() || !pastaDoUsuario)
        return false;
    for (const QString& nome : arquivos())
        if (!QFileInfo::exists(QDir(pasta).filePath(nome)))
            return true;
    return false;
}

BancosDemo::Resultado BancosDemo::oferece(QWidget* parent, const QString& pasta, const QString& ferramenta) {
    const QString pergunta = QStringLiteral("Não há banco de dados configurado. Criar os bancos de demonstração em %1?")
                                 .arg(QDir::toNativeSeparators(pasta));
    if (fw::Dialogs::askYesNo(parent, pergunta) != fw::Dialogs::Result::Yes)
        return Resultado::Recusados;
    // An empty erro means success, the same convention that cria uses.
    QString erro;
    {
        fw::WaitCursor espera;
        // The box just answered goes before the wait begins.
        QCoreApplication::processEvents();
        erro = cria(pasta, ferramenta);
    }
    if (erro.isEmpty())
        return Resultado::Prontos;
    const QString texto = QStringLiteral("Não foi possível criar os bancos de demonstração.");
    qCritical().noquote() << texto << erro;
    fw::Dialogs::message(parent, {QApplication::applicationName(), texto, fw::Dialogs::Icon::Error,
                                  fw::Dialogs::Buttons::Ok, fw::Dialogs::Result::Ok, erro});
    return Resultado::Falhou;
}

QString BancosDemo::ferramentaPadrao() {
    // Looks first for make-demo-db in the share folder relative to the executable. If no
    // executable file is there, the build-time path is returned instead.
    const QString instalada = QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                                                  .filePath(QStringLiteral(VARNEL_SHARE_FROM_BIN "/make-demo-db")));
    if (QFileInfo(instalada).isExecutable())
        return instalada;
    return QStringLiteral(VARNEL_DEMO_DB_TOOL);
}
