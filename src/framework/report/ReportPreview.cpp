/*
 * Shows a BandReport while it is still being laid out. The constructor starts the layout and
 * queues layoutStep, which runs a slice and queues itself again until the report is done;
 * updateState then brings the labels and buttons up to date. Navigation and zoom clamp their value
 * and pass it to the ReportPageView in the scroll area. Printing, saving and export first call
 * finishLayout and then run under runWithProgress. The one QPrinter lives as long as the dialog,
 * so choices from set-up and print dialogs carry over to later printings.
 */
#include "ReportPreview.h"

#include "BandReport.h"
#include "ReportOutput.h"
#include "ReportPageView.h"
#include "framework/export/ExportNotice.h"
#include "framework/export/ReportSheetExport.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ErrorGuard.h"
#include "framework/ui/ProgressRun.h"
#include "framework/ui/SaveFileDialog.h"
#include "framework/ui/StandardIcons.h"
#include "framework/ui/WaitCursor.h"

#include <QAction>
#include <QLabel>
#include <QDate>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLocale>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QRegularExpression>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace fw {

namespace {
// Each zoom step multiplies or divides by 1.25. Starting from 1.0, seven "Zoom -" steps reach
// about 0.21, which is clamped to this minimum.
constexpr double kZoomMin = 0.25;
constexpr double kZoomMax = 4.0;
} // namespace

// HighResolution gives the printer the device's full resolution. The unique_ptr keeps this one
// printer, and its settings, for the dialog's whole life.
ReportPreview::ReportPreview(BandReport& report, QWidget* parent)
    : QDialog(parent), report_(report), printer_(new QPrinter(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report.documentName.isEmpty() ? QStringLiteral("Visualização")
                                                 : QStringLiteral("Visualização - ") + report.documentName);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // A report whose layout is already under way goes on from where it stopped instead of being
    // started again.
    if (!report_.layoutStarted())
        report_.startLayout();
    printer_->setPageLayout(report_.pageLayout());
    // With full-page mode the painter's origin is the paper's corner rather than the printable
    // area, which is the origin paintPage expects.
    printer_->setFullPage(true);
    printer_->setDocName(report_.documentName);

    auto bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // SP_CustomBase marks a button that shows text only. Every handler runs through guarded, the
    // same wrapper layoutStep relies on.
    auto addTool = [this, bar](QStyle::StandardPixmap icon, const QString& text, const QKeySequence& shortcut,
                               std::function<void()> handler) {
        QAction* a = bar->addAction(icon == QStyle::SP_CustomBase ? QIcon() : standardIcon(icon), text);
        a->setObjectName(text);
        if (!shortcut.isEmpty())
            a->setShortcut(shortcut);
        connect(a, &QAction::triggered, this, [this, handler] { guarded(this, handler); });
        return a;
    };
    // Buttons with an icon show only the icon (their name is the tool tip),
    // so the whole bar, "Fechar" included, fits a 1366-pixel screen.
    auto iconOnly = [bar](QAction* a) {
        if (auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    };
    firstAction_ = addTool(QStyle::SP_MediaSkipBackward, QStringLiteral("Primeira"), QKeySequence(Qt::CTRL | Qt::Key_Home),
                           [this] { showPage(0); });
    priorAction_ = addTool(QStyle::SP_MediaSeekBackward, QStringLiteral("Anterior"), QKeySequence(Qt::Key_PageUp),
                           [this] { showPage(page() - 1); });
    pageLabel_ = new QLabel(bar);
    pageLabel_->setObjectName(QStringLiteral("pagina"));
    pageLabel_->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(pageLabel_);
    nextAction_ = addTool(QStyle::SP_MediaSeekForward, QStringLiteral("Próxima"), QKeySequence(Qt::Key_PageDown),
                          [this] { showPage(page() + 1); });
    lastAction_ = addTool(QStyle::SP_MediaSkipForward, QStringLiteral("Última"), QKeySequence(Qt::CTRL | Qt::Key_End),
                          [this] { showPage(report_.pageCount() - 1); });
    bar->addSeparator();
    addTool(QStyle::SP_CustomBase, QStringLiteral("Zoom -"), QKeySequence::ZoomOut, [this] { setZoom(zoom() / 1.25); });
    zoomLabel_ = new QLabel(bar);
    zoomLabel_->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(zoomLabel_);
    addTool(QStyle::SP_CustomBase, QStringLiteral("Zoom +"), QKeySequence::ZoomIn, [this] { setZoom(zoom() * 1.25); });
    addTool(QStyle::SP_CustomBase, QStringLiteral("Tamanho real"), QKeySequence(), [this] { setZoom(1.0); });
    addTool(QStyle::SP_CustomBase, QStringLiteral("Largura da página"), QKeySequence(), [this] { fitWidth(); });
    addTool(QStyle::SP_CustomBase, QStringLiteral("Página inteira"), QKeySequence(), [this] { fitPage(); });
    for (QAction* a : {firstAction_, priorAction_, nextAction_, lastAction_})
        iconOnly(a);
    bar->addSeparator();
    iconOnly(addTool(QStyle::SP_ComputerIcon, QStringLiteral("Configurar impressora"), QKeySequence(), [this] { printerSetup(); }));
    // These three actions are collected here so that updateState can keep them disabled until the
    // whole report is laid out.
    needWholeReport_.push_back(
        addTool(QStyle::SP_FileIcon, QStringLiteral("Imprimir"), QKeySequence::Print, [this] { printReport(); }));
    needWholeReport_.push_back(
        addTool(QStyle::SP_DialogSaveButton, QStringLiteral("Salvar PDF"), QKeySequence::Save, [this] { savePdf(); }));
    needWholeReport_.push_back(
        addTool(QStyle::SP_FileDialogListView, QStringLiteral("Exportar..."), QKeySequence(Qt::CTRL | Qt::Key_E),
                [this] { exportReport(); }));
    bar->addSeparator();
    addTool(QStyle::SP_DialogCloseButton, QStringLiteral("Fechar"), QKeySequence(), [this] { accept(); });

    // The view is created without a parent; setWidget makes the scroll area its owner.
    view_ = new ReportPageView(report_);
    area_ = new QScrollArea(this);
    area_->setBackgroundRole(QPalette::Dark);
    area_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    area_->setWidget(view_);

    // While the report is being laid out: how far it got, and a way to stop.
    layoutBar_ = new QWidget(this);
    auto progressRow = new QHBoxLayout(layoutBar_);
    progressRow->setContentsMargins(8, 4, 8, 4);
    layoutLabel_ = new QLabel(layoutBar_);
    auto busy = new QProgressBar(layoutBar_);
    busy->setRange(0, 0); // how many rows are coming is not known until the last is read
    busy->setMaximumWidth(240);
    auto cancel = new QPushButton(QStringLiteral("Cancelar"), layoutBar_);
    cancel->setObjectName(QStringLiteral("CancelarMontagem"));
    // "Cancelar" rejects the dialog, which is also how layoutStep closes the preview after an
    // error.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    progressRow->addWidget(layoutLabel_);
    progressRow->addWidget(busy);
    progressRow->addWidget(cancel);
    progressRow->addStretch();

    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(area_);
    layout->addWidget(layoutBar_);
    resize(1100, 800);
    updateState();
    // The 0 ms timer lets the dialog show itself before any layout work starts; each slice then
    // runs from the event loop.
    if (!report_.laidOut())
        QTimer::singleShot(0, this, &ReportPreview::layoutStep);
}

// Each call keeps asking for 200 more rows until the report is done or 50 ms have passed. The time
// is checked only before each batch, so a slice can run past 50 ms by one batch. If a batch takes
// 20 ms, batches start at 0, 20 and 40 ms, and at 60 ms the loop stops after 600 rows.
void ReportPreview::layoutStep() {
    if (report_.laidOut())
        return;
    // A slice of rows at a time, short enough to keep the window answering.
    QElapsedTimer slice;
    slice.start();
    bool done = false;
    const bool ok = guarded(this, [&] {
        while (!done && slice.elapsed() < 50)
            done = report_.layoutSome(200);
    });
    if (!ok) {
        reject(); // the error was shown; there is no whole report to show
        return;
    }
    updateState();
    if (!done)
        QTimer::singleShot(0, this, &ReportPreview::layoutStep);
}

// Lays out the remaining rows in batches of 1000 without returning to the event loop, so
// "Cancelar" cannot interrupt it. An exception from layoutSome reaches the caller.
void ReportPreview::finishLayout() {
    if (report_.laidOut())
        return;
    WaitCursor wait;
    while (!report_.layoutSome(1000)) {
    }
    updateState();
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::page() const {
    return view_->page();
}

double ReportPreview::zoom() const {
    return view_->zoom();
}

void ReportPreview::showPage(int page) {
    // The upper bound is at least 0, so a report with no pages still gives a valid range for
    // std::clamp and the page becomes 0.
    view_->setPage(std::clamp(page, 0, std::max(0, report_.pageCount() - 1)));
    // A newly shown page starts at its top.
    area_->verticalScrollBar()->setValue(0);
    updateState();
}

void ReportPreview::setZoom(double zoom) {
    view_->setZoom(std::clamp(zoom, kZoomMin, kZoomMax));
    updateState();
}

void ReportPreview::fitWidth() {
    // This is the page's width in pixels at zoom 1.0, the same formula ReportPageView uses for its
    // size.
    const double pageWidth = report_.paperWidth / 25.4 * view_->logicalDpiX();
    // The 4 pixels leave a small margin. With a 1000-pixel viewport and a 793.7-pixel page the
    // zoom becomes 996 / 793.7 ≈ 1.25.
    setZoom((area_->viewport()->width() - 4) / pageWidth);
}

void ReportPreview::fitPage() {
    const double pageWidth = report_.paperWidth / 25.4 * view_->logicalDpiX();
    const double pageHeight = report_.paperHeight / 25.4 * view_->logicalDpiY();
    // The smaller of the two ratios is taken, so the page fits both across and down.
    setZoom(std::min((area_->viewport()->width() - 4) / pageWidth, (area_->viewport()->height() - 4) / pageHeight));
}

void ReportPreview::updateState() {
    const int n = report_.pageCount();
    const bool ready = report_.laidOut();
    // The page number shown is capped at the page count, and at 1 when there are no pages yet.
    pageLabel_->setText(QStringLiteral("Página %1 de %2").arg(std::min(page() + 1, std::max(n, 1))).arg(n));
    layoutBar_->setVisible(!ready);
    // The counts are formatted with the locale's digit grouping.
    layoutLabel_->setText(QStringLiteral("Preparando o relatório: %1 linhas, %2 páginas prontas")
                              .arg(QLocale().toString(report_.detailCount()), QLocale().toString(n)));
    for (QAction* a : needWholeReport_)
        a->setEnabled(ready);
    // updateState runs after every layout slice, so this also repaints the page shown while more
    // pages arrive.
    view_->update();
    zoomLabel_->setText(QStringLiteral("%1%").arg(qRound(zoom() * 100)));
    firstAction_->setEnabled(page() > 0);
    priorAction_->setEnabled(page() > 0);
    // The page count grows during the layout, so these two buttons are turned back on by the slice
    // that adds a next page.
    nextAction_->setEnabled(page() < n - 1);
    lastAction_->setEnabled(page() < n - 1);
}

void ReportPreview::printerSetup() {
    // Paper, orientation and printer for the next printing; nothing is printed.
    QPageSetupDialog dialog(printer_.get(), this);
    dialog.setObjectName(QStringLiteral("ConfigurarImpressora"));
    Dialogs::exec(&dialog); // the choices stay with the printer
}

void ReportPreview::printReport() {
    // The layout is finished first so that setMinMax limits the choice to the final page count.
    finishLayout();
    // Printer, pages and copies are chosen first; nothing prints on Cancel.
    QPrintDialog dialog(printer_.get(), this);
    dialog.setObjectName(QStringLiteral("Imprimir"));
    dialog.setMinMax(1, report_.pageCount());
    // This offers "current page" in the dialog; printChosen reads that choice from the printer.
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
    if (Dialogs::exec(&dialog) != QDialog::Accepted)
        return;
    printChosen();
}

// Turns the printer's 1-based range into 0-based inclusive pages. A fromPage of 0 means no range
// was set, so all pages print. For example, asking for pages 2 to 5 of a 3-page report gives
// firstPage 1 and lastPage min(2, 4) = 2. "Current page" prints only page().
void ReportPreview::printChosen() {
    finishLayout();
    int firstPage = 0;
    int lastPage = report_.pageCount() - 1;
    if (printer_->printRange() == QPrinter::PageRange && printer_->fromPage() > 0) {
        firstPage = printer_->fromPage() - 1;
        lastPage = std::min(lastPage, printer_->toPage() - 1);
    } else if (printer_->printRange() == QPrinter::CurrentPage) {
        firstPage = lastPage = page();
    }
    // The lambda returns print's result, which is false when the progress stopped it.
    runWithProgress(this, QStringLiteral("Imprimir"), QStringLiteral("Imprimindo..."),
                    [&](const Progress& progress) { return ReportOutput(report_).print(*printer_, firstPage, lastPage, progress); });
}

// This is static, so it is shared by every preview in the process. It stays empty until a save
// succeeds, and until then documentsFolder() is used.
QString ReportPreview::lastPdfFolder_;

QString ReportPreview::suggestedPdfPath() const {
    // In the user's documents (or the folder last saved to in this run), under
    // the report's title and the day: "Projetos de Pesquisa - 2026-12-12.pdf".
    const QString folder = lastPdfFolder_.isEmpty() ? documentsFolder() : lastPdfFolder_;
    QString title = report_.fileTitle.isEmpty() ? report_.documentName : report_.fileTitle;
    if (title.isEmpty())
        title = QStringLiteral("Relatório");
    // Characters that Windows forbids in file names each become '-', so a title "A/B" gives "A-B".
    title.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("-"));
    return QDir(folder).filePath(title + QStringLiteral(" - ") + QDate::currentDate().toString(Qt::ISODate) +
                                QStringLiteral(".pdf"));
}

void ReportPreview::exportReport() {
    // The suggested name without its last " - " part, the day. A title "Vendas - Norte" becomes
    // "Vendas - Norte - <day>" and then "Vendas - Norte" again, because only the last section is
    // dropped.
    const QString path = askSpreadsheetFile(this, QFileInfo(suggestedPdfPath()).completeBaseName().section(QStringLiteral(" - "), 0, -2));
    if (!path.isEmpty())
        exportTo(path);
}

bool ReportPreview::exportTo(const QString& path) {
    finishLayout();
    // write fills in cortados, and that count goes to ExportNotice with the row count.
    int cortados = 0;
    // When the export is stopped, no notice is shown and the result is false.
    if (!runWithProgress(this, QStringLiteral("Exportar"), QStringLiteral("Exportando..."),
                         [&](const Progress& progress) { return ReportSheetExport::write(report_, path, progress, &cortados); }))
        return false;
    ExportNotice::show(this, path, report_.detailCount(), cortados);
    return true;
}

void ReportPreview::savePdf() {
    const QString chosen =
        askSaveFile(this, QStringLiteral("Salvar como PDF"), QStringLiteral("SalvarPdf"),
                    QStringLiteral("Arquivos PDF (*.pdf)"), suggestedPdfPath());
    // The folder is remembered only when savePdfTo returns true, so a cancelled save keeps the
    // folder used before.
    if (chosen.isEmpty() || !savePdfTo(chosen))
        return;
    lastPdfFolder_ = QFileInfo(chosen).absolutePath();
}

bool ReportPreview::savePdfTo(const QString& path) {
    finishLayout();
    return runWithProgress(this, QStringLiteral("Salvar PDF"), QStringLiteral("Gravando %1...").arg(QFileInfo(path).fileName()),
                           [&](const Progress& progress) { return ReportOutput(report_).writePdf(path, progress); });
}

} // namespace fw
