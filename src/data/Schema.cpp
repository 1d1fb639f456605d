/*
 * Turns the build's location macros and the current folders into database paths, and kind numbers
 * into display names. Each location is worked out again on every call, so a "dados" folder created
 * while the program runs is picked up by the next call.
 */
#include "Schema.h"

#include "framework/platform/StandardFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef VARNEL_MAIN_DB
// An empty default makes an unset macro mean "no location given", and both builtIn and
// locaisEmbutidos test for exactly that.
#define VARNEL_MAIN_DB ""
#endif
#ifndef VARNEL_RESEARCH_DB
#define VARNEL_RESEARCH_DB ""
#endif

namespace schema {

QString nomeTipo(int tipo) {
    switch (tipo) {
    case Ensino:
        return QStringLiteral("Ensino");
    case Pesquisa:
        return QStringLiteral("Pesquisa");
    case Extensao:
        return QStringLiteral("Extensão");
    case PosGraduacao:
        return QStringLiteral("Pós-Graduação");
    default:
        return QString();
    }
}

namespace {
QString builtIn(const char* configured, const char* file) {
    const QString given = QString::fromUtf8(configured);
    if (!given.isEmpty())
        return given;
    // The file name is joined to pastaDados() only when the build gave no location; a given
    // location is returned as it stands, even a server path.
    return QDir(pastaDados()).filePath(QLatin1String(file));
}
} // namespace

QString escolhePastaDados(const QString& pastaExecutavel, const QString& pastaUsuario) {
    const QString aoLado = QDir(pastaExecutavel).filePath(QStringLiteral("dados"));
    // A plain file named dados beside the executable does not count, because isDir is false for
    // it, so the user's folder is chosen.
    return QFileInfo(aoLado).isDir() ? aoLado : pastaUsuario;
}

QString pastaDadosDoUsuario() {
    return QDir(fw::StandardFolders::userData(QStringLiteral("varnel"))).filePath(QStringLiteral("dados"));
}

QString pastaDados() {
    return escolhePastaDados(QCoreApplication::applicationDirPath(), pastaDadosDoUsuario());
}

bool locaisEmbutidos() {
    return QLatin1String(VARNEL_MAIN_DB).isEmpty() && QLatin1String(VARNEL_RESEARCH_DB).isEmpty();
}

QString localPrincipalPadrao() {
    return builtIn(VARNEL_MAIN_DB, "zel.fdb");
}

QString localPesquisaPadrao() {
    return builtIn(VARNEL_RESEARCH_DB, "pesquisa.fdb");
}

} // namespace schema
