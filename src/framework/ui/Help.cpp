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
    QDir pasta(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("manual")));
    if (!pasta.exists(QStringLiteral("index.html")))
        pasta.setPath(QStringLiteral(VARNEL_MANUAL_DIR)); // running from the build's test folders
    if (!pasta.exists(QStringLiteral("index.html")))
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
