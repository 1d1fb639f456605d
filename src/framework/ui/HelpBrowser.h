#pragma once

#include <QDialog>

class QTextBrowser;

namespace fw {

// The program's own manual, HTML pages read in a window of the program:
// it works without a browser and without a network.
class HelpBrowser : public QDialog {
    Q_OBJECT
public:
    // page: an HTML file; anchor: where to open it (empty: its top).
    HelpBrowser(const QString& page, const QString& anchor, QWidget* parent = nullptr);
    ~HelpBrowser() override;

    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

} // namespace fw
