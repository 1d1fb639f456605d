#include "Help.h"

#include "HelpBrowser.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QVariant>

namespace fw {

QString Help::manualPage(const QString& keyword) {
    // Beside the executable (the build, a copied folder), where the package
    // installs it, then the source tree's (the build's test folders).
    const QDir executavel(QCoreApplication::applicationDirPath());
    QDir pasta;
    bool achou = false;
    for (const QString& candidata : {executavel.filePath(QStringLiteral("manual")),
                                     QDir::cleanPath(executavel.filePath(QStringLiteral(VARNEL_INSTALLED_MANUAL_DIR))),
                                     QStringLiteral(VARNEL_MANUAL_DIR)}) {
        pasta.setPath(candidata);
        if ((achou = pasta.exists(QStringLiteral("index.html"))))
            break;
    }
    if (!achou)
        return QString();
    if (!keyword.isEmpty()) {
        const QByteArray marca = QStringLiteral("name=\"%1\"").arg(keyword).toUtf8();
        for (const QString& nome : pasta.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
            QFile f(pasta.filePath(nome));
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(marca))
                return pasta.filePath(nome);
        }
    }
    return pasta.filePath(QStringLiteral("index.html"));
}

void Help::show(QWidget* parent, const QString& keyword) {
    const QString file = QCoreApplication::instance()->property("helpFile").toString();
    if (file.isEmpty()) {
        const QString pagina = manualPage(keyword);
        if (pagina.isEmpty())
            return;
        // Not modal: it stays open beside the window it explains.
        auto* janela = new HelpBrowser(pagina, keyword, parent);
        janela->show();
        return;
    }
    QUrl url = QUrl::fromUserInput(file);
    if (file.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) || file.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
        url.setFragment(keyword);
    QDesktopServices::openUrl(url);
}

} // namespace fw
