/*
 * Opens help either from a given file or from the shipped HTML manual. manualPage checks three
 * folders in turn for an index.html and, for a keyword, scans that folder's HTML pages in name
 * order for an anchor of that name. show opens the found page in a non-modal HelpBrowser, or hands
 * an explicit file to the desktop, adding the keyword as a fragment only for .htm and .html files.
 */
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
    const QDir executable(QCoreApplication::applicationDirPath());
    QDir folder;
    bool found = false;
    for (const QString& candidate : {executable.filePath(QStringLiteral("manual")),
                                     QDir::cleanPath(executable.filePath(QStringLiteral(VARNEL_INSTALLED_MANUAL_DIR))),
                                     QStringLiteral(VARNEL_MANUAL_DIR)}) {
        folder.setPath(candidate);
        if ((found = folder.exists(QStringLiteral("index.html"))))
            break;
    }
    if (!found)
        return QString();
    if (!keyword.isEmpty()) {
        // A plain byte search in each file's contents; the first file in name order that contains
        // name="keyword" wins.
        const QByteArray anchor = QStringLiteral("name=\"%1\"").arg(keyword).toUtf8();
        for (const QString& name : folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
            QFile f(folder.filePath(name));
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(anchor))
                return folder.filePath(name);
        }
    }
    return folder.filePath(QStringLiteral("index.html"));
}

void Help::show(QWidget* parent, const QString& file, const QString& keyword) {
    if (file.isEmpty()) {
        const QString page = manualPage(keyword);
        if (page.isEmpty())
            return;
        // Not modal: it stays open beside the window it explains.
        auto* browser = new HelpBrowser(page, keyword, parent);
        browser->show();
        return;
    }
    QUrl url = QUrl::fromUserInput(file);
    if (file.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) || file.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
        url.setFragment(keyword);
    QDesktopServices::openUrl(url);
}

} // namespace fw
