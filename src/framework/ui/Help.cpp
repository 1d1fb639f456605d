#include "Help.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QVariant>

namespace fw {

void Help::show(QWidget*, const QString& keyword) {
    const QString file = QCoreApplication::instance()->property("helpFile").toString();
    if (file.isEmpty())
        return;
    QUrl url = QUrl::fromUserInput(file);
    if (file.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) || file.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
        url.setFragment(keyword);
    QDesktopServices::openUrl(url);
}

} // namespace fw
