/*
 * A non-modal help window: a QTextBrowser over a folder of HTML pages, a toolbar with back,
 * forward and contents actions, and a search box. Pressing Return searches every HTML file in the
 * page's folder and fills a list of hits, most matches first, that stays hidden until the first
 * search. Choosing a hit opens its page and selects the first place of the first typed word. The
 * window deletes itself when closed.
 */
#include "HelpBrowser.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace fw {

namespace {

// Letters without accents and capitals, for comparing what people type.
QString folded(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Form D splits an accented letter into its base letter plus a combining mark; dropping the
    // marks and case-folding turns "Ação" into "acao".
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            out += c.toCaseFolded();
    return out;
}

} // namespace

HelpBrowser::HelpBrowser(const QString& page, const QString& anchor, QWidget* parent)
    : QDialog(parent), folder_(QFileInfo(page).absolutePath()) {
    setObjectName(QStringLiteral("Ajuda"));
    setWindowTitle(QStringLiteral("Ajuda"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The contents action goes to index.html in the same folder, or back to the opening page when
    // there is none.
    index_ = QDir(folder_).filePath(QStringLiteral("index.html"));
    if (!QFileInfo::exists(index_))
        index_ = page;

    browser_ = new QTextBrowser(this);
    browser_->setOpenLinks(true);
    // Links outside the manual open in the desktop's browser, while local ones open in this
    // window.
    browser_->setOpenExternalLinks(true);

    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* voltar = barra->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Voltar"));
    voltar->setObjectName(QStringLiteral("Voltar"));
    voltar->setShortcut(QKeySequence::Back);
    voltar->setToolTip(QStringLiteral("Voltar (Alt+Esquerda)"));
    QAction* avancar = barra->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Avançar"));
    avancar->setObjectName(QStringLiteral("Avancar"));
    avancar->setShortcut(QKeySequence::Forward);
    avancar->setToolTip(QStringLiteral("Avançar (Alt+Direita)"));
    QAction* sumario = barra->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Sumário"));
    sumario->setObjectName(QStringLiteral("Sumario"));
    // Both start off and then follow the browser's history signals.
    voltar->setEnabled(false);
    avancar->setEnabled(false);
    connect(voltar, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(avancar, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(sumario, &QAction::triggered, this, [this] { browser_->setSource(QUrl::fromLocalFile(index_)); });
    connect(browser_, &QTextBrowser::backwardAvailable, voltar, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, avancar, &QAction::setEnabled);
    barra->addSeparator();
    auto* rotulo = new QLabel(QStringLiteral("&Procurar:"), barra);
    procura_ = new QLineEdit(barra);
    procura_->setObjectName(QStringLiteral("procura"));
    procura_->setPlaceholderText(QStringLiteral("palavras do manual"));
    procura_->setClearButtonEnabled(true);
    procura_->setMinimumWidth(220);
    rotulo->setBuddy(procura_);
    barra->addWidget(rotulo);
    barra->addWidget(procura_);
    connect(procura_, &QLineEdit::returnPressed, this, [this] { searchFor(procura_->text()); });

    achados_ = new QListWidget(this);
    achados_->setObjectName(QStringLiteral("achados"));
    achados_->setWordWrap(true);
    achados_->hide();
    // A hit opens both on activation and on a single click.
    connect(achados_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { openHit(achados_->row(item)); });
    connect(achados_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { openHit(achados_->row(item)); });

    auto* partes = new QSplitter(this);
    partes->addWidget(achados_);
    partes->addWidget(browser_);
    partes->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra);
    layout->addWidget(partes, 1);
    QUrl url = QUrl::fromLocalFile(page);
    // With an empty anchor the page opens at its top.
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    browser_->setSource(url);
    if (!anchor.isEmpty())
        browser_->scrollToAnchor(anchor);
    resize(900, 640);
}

HelpBrowser::~HelpBrowser() = default;

std::vector<HelpBrowser::Hit> HelpBrowser::search(const QString& folder, const QString& words) {
    std::vector<Hit> hits;
    // Terms are split on spaces after folding, so "Ação  salvar" gives acao and salvar; with no
    // terms, no page is read.
    const QStringList termos = folded(words).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (termos.isEmpty())
        return hits;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QTextDocument doc;
        // Loading into a QTextDocument removes the markup, so tags and attributes are never
        // matched; simplified turns runs of whitespace into single spaces.
        doc.setHtml(QString::fromUtf8(f.readAll()));
        const QString texto = doc.toPlainText().simplified();
        const QString dobrado = folded(texto);
        // Folding keeps one character for each (accents are marks of their
        // letter), so a place in one is the place in the other.
        if (dobrado.size() != texto.size())
            continue;
        Hit h;
        qsizetype primeiro = -1;
        bool todos = true;
        for (const QString& t : termos) {
            const qsizetype at = dobrado.indexOf(t);
            // A page must contain every term: if one term is missing, the page is left out
            // whatever the others score.
            todos = todos && at >= 0;
            // Keeps the earliest place of any term, where the excerpt is centred.
            if (at >= 0 && (primeiro < 0 || at < primeiro))
                primeiro = at;
            // Counts non-overlapping occurrences and is skipped when at is -1. For "ana" in
            // "banana", only the one at 1 counts, because the next search starts at 4.
            for (qsizetype i = at; i >= 0; i = dobrado.indexOf(t, i + t.size()))
                ++h.count;
        }
        if (!todos)
            continue;
        h.page = name;
        // The title comes from the page's title element, or else the file name.
        h.title = doc.metaInformation(QTextDocument::DocumentTitle).trimmed();
        if (h.title.isEmpty())
            h.title = name;
        // The excerpt starts up to 40 characters before the first match and spans 120. A match at
        // 100 gives characters 60 to 179 with a leading ellipsis; a match at 15 starts at 0 with
        // none.
        const qsizetype inicio = std::max<qsizetype>(0, primeiro - 40);
        h.excerpt = (inicio > 0 ? QStringLiteral("…") : QString()) + texto.mid(inicio, 120).trimmed() + QStringLiteral("…");
        hits.push_back(h);
    }
    // stable_sort keeps name order among pages with the same count.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.count > b.count; });
    return hits;
}

void HelpBrowser::searchFor(const QString& words) {
    achados_->clear();
    const std::vector<Hit> hits = search(folder_, words);
    for (const Hit& h : hits) {
        auto* item = new QListWidgetItem(QStringLiteral("%1\n%2").arg(h.title, h.excerpt), achados_);
        item->setData(Qt::UserRole, h.page);
    }
    if (hits.empty())
        new QListWidgetItem(QStringLiteral("Nenhuma página tem \"%1\".").arg(words.trimmed()), achados_);
    achados_->show();
    if (!hits.empty()) {
        // The best hit is selected and opened straight away.
        achados_->setCurrentRow(0);
        openHit(0);
    }
}

void HelpBrowser::openHit(int row) {
    const QListWidgetItem* item = achados_->item(row);
    // A row out of range gives a null item and, like the message row, an empty page.
    const QString page = item ? item->data(Qt::UserRole).toString() : QString();
    if (page.isEmpty())
        return;
    browser_->setSource(QUrl::fromLocalFile(QDir(folder_).filePath(page)));
    // The first place of the first word, marked.
    const QString primeira = procura_->text().split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    // Going to the start first makes find search from the top of the new page, so it selects the
    // first occurrence.
    browser_->moveCursor(QTextCursor::Start);
    if (!primeira.isEmpty())
        browser_->find(primeira);
}

} // namespace fw
