#include "Schema.h"

#include <QCoreApplication>
#include <QDir>

#ifndef VARNEL_MAIN_DB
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
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("dados/") + QLatin1String(file));
}
} // namespace

QString localPrincipalPadrao() {
    return builtIn(VARNEL_MAIN_DB, "zel.fdb");
}

QString localPesquisaPadrao() {
    return builtIn(VARNEL_RESEARCH_DB, "pesquisa.fdb");
}

} // namespace schema
