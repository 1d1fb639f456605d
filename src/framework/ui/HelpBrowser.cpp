#include "HelpBrowser.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace fw {

HelpBrowser::HelpBrowser(const QString& page, const QString& anchor, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Ajuda"));
    setWindowTitle(QStringLiteral("Ajuda"));
    setAttribute(Qt::WA_DeleteOnClose);
    browser_ = new QTextBrowser(this);
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    QUrl url = QUrl::fromLocalFile(page);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    browser_->setSource(url);
    if (!anchor.isEmpty())
        browser_->scrollToAnchor(anchor);
    resize(820, 640);
}

HelpBrowser::~HelpBrowser() = default;

} // namespace fw
