#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace fw {

// The program's own manual, HTML pages read in a window of the program:
// it works without a browser and without a network. A small toolbar goes
// back, forward and to the contents, and searches every page of the manual,
// listing the pages that hold the words.
class HelpBrowser : public QDialog {
    Q_OBJECT
public:
    // page: an HTML file; anchor: where to open it (empty: its top).
    HelpBrowser(const QString& page, const QString& anchor, QWidget* parent = nullptr);
    ~HelpBrowser() override;

    QTextBrowser* browser() const { return browser_; }
    QLineEdit* searchBox() const { return procura_; }
    QListWidget* hits() const { return achados_; }

    struct Hit {
        QString page;    // file name in the manual's folder
        QString title;   // the page's title
        QString excerpt; // the words around the first hit
        int count = 0;
    };
    // The pages of the manual's folder holding the words, most hits first;
    // capitals and accents do not count ("secao" finds "Seção").
    static std::vector<Hit> search(const QString& folder, const QString& words);

    void searchFor(const QString& words);

private:
    void openHit(int row);

    QTextBrowser* browser_;
    QLineEdit* procura_;
    QListWidget* achados_;
    QString folder_;
    QString index_;
};

} // namespace fw
