#include "ReportPreview.h"

#include "framework/ui/SaveFileDialog.h"
#include "framework/ui/StandardIcons.h"
#include "BandReport.h"
#include "ReportPageView.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ErrorGuard.h"
#include "framework/ui/ProgressRun.h"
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
constexpr double kZoomMin = 0.25;
constexpr double kZoomMax = 4.0;
} // namespace

ReportPreview::ReportPreview(BandReport& report, QWidget* parent)
    : QDialog(parent), report_(report), printer_(new QPrinter(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report.documentName.isEmpty() ? QStringLiteral("Visualização")
                                                 : QStringLiteral("Visualização - ") + report.documentName);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    if (!report_.layoutStarted())
        report_.startLayout();
    printer_->setPageLayout(report_.pageLayout());
    printer_->setFullPage(true);
    printer_->setDocName(report_.documentName);

    auto barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto acao = [this, barra](QStyle::StandardPixmap icone, const QString& texto, const QKeySequence& tecla,
                              std::function<void()> fazer) {
        QAction* a = barra->addAction(icone == QStyle::SP_CustomBase ? QIcon() : standardIcon(icone), texto);
        a->setObjectName(texto);
        if (!tecla.isEmpty())
            a->setShortcut(tecla);
        connect(a, &QAction::triggered, this, [this, fazer] { guarded(this, fazer); });
        return a;
    };
    // Buttons with an icon show only the icon (their name is the tool tip),
    // so the whole bar, "Fechar" included, fits a 1366-pixel screen.
    auto soIcone = [barra](QAction* a) {
        if (auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(a)))
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    };
    primeira_ = acao(QStyle::SP_MediaSkipBackward, QStringLiteral("Primeira"), QKeySequence(Qt::CTRL | Qt::Key_Home),
                     [this] { showPage(0); });
    anterior_ = acao(QStyle::SP_MediaSeekBackward, QStringLiteral("Anterior"), QKeySequence(Qt::Key_PageUp),
                     [this] { showPage(page() - 1); });
    pagina_ = new QLabel(barra);
    pagina_->setObjectName(QStringLiteral("pagina"));
    pagina_->setContentsMargins(8, 0, 8, 0);
    barra->addWidget(pagina_);
    proxima_ = acao(QStyle::SP_MediaSeekForward, QStringLiteral("Próxima"), QKeySequence(Qt::Key_PageDown),
                    [this] { showPage(page() + 1); });
    ultima_ = acao(QStyle::SP_MediaSkipForward, QStringLiteral("Última"), QKeySequence(Qt::CTRL | Qt::Key_End),
                   [this] { showPage(report_.pageCount() - 1); });
    barra->addSeparator();
    acao(QStyle::SP_CustomBase, QStringLiteral("Zoom -"), QKeySequence::ZoomOut, [this] { setZoom(zoom() / 1.25); });
    zoomLabel_ = new QLabel(barra);
    zoomLabel_->setContentsMargins(8, 0, 8, 0);
    barra->addWidget(zoomLabel_);
    acao(QStyle::SP_CustomBase, QStringLiteral("Zoom +"), QKeySequence::ZoomIn, [this] { setZoom(zoom() * 1.25); });
    acao(QStyle::SP_CustomBase, QStringLiteral("Tamanho real"), QKeySequence(), [this] { setZoom(1.0); });
    acao(QStyle::SP_CustomBase, QStringLiteral("Largura da página"), QKeySequence(), [this] { fitWidth(); });
    acao(QStyle::SP_CustomBase, QStringLiteral("Página inteira"), QKeySequence(), [this] { fitPage(); });
    for (QAction* a : {primeira_, anterior_, proxima_, ultima_})
        soIcone(a);
    barra->addSeparator();
    soIcone(acao(QStyle::SP_ComputerIcon, QStringLiteral("Configurar impressora"), QKeySequence(), [this] { printerSetup(); }));
    needWholeReport_.push_back(
        acao(QStyle::SP_FileIcon, QStringLiteral("Imprimir"), QKeySequence::Print, [this] { printReport(); }));
    needWholeReport_.push_back(
        acao(QStyle::SP_DialogSaveButton, QStringLiteral("Salvar PDF"), QKeySequence::Save, [this] { savePdf(); }));
    needWholeReport_.push_back(
        acao(QStyle::SP_FileDialogListView, QStringLiteral("Exportar..."), QKeySequence(), [this] { exportReport(); }));
    barra->addSeparator();
    acao(QStyle::SP_DialogCloseButton, QStringLiteral("Fechar"), QKeySequence(), [this] { accept(); });

    view_ = new ReportPageView(report_);
    area_ = new QScrollArea(this);
    area_->setBackgroundRole(QPalette::Dark);
    area_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    area_->setWidget(view_);

    // While the report is being laid out: how far it got, and a way to stop.
    layoutBar_ = new QWidget(this);
    auto linhaProgresso = new QHBoxLayout(layoutBar_);
    linhaProgresso->setContentsMargins(8, 4, 8, 4);
    layoutLabel_ = new QLabel(layoutBar_);
    auto ocupado = new QProgressBar(layoutBar_);
    ocupado->setRange(0, 0); // how many rows are coming is not known until the last is read
    ocupado->setMaximumWidth(240);
    auto cancelar = new QPushButton(QStringLiteral("Cancelar"), layoutBar_);
    cancelar->setObjectName(QStringLiteral("CancelarMontagem"));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    linhaProgresso->addWidget(layoutLabel_);
    linhaProgresso->addWidget(ocupado);
    linhaProgresso->addWidget(cancelar);
    linhaProgresso->addStretch();

    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra);
    layout->addWidget(area_);
    layout->addWidget(layoutBar_);
    resize(1100, 800);
    updateState();
    if (!report_.laidOut())
        QTimer::singleShot(0, this, &ReportPreview::layoutStep);
}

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

void ReportPreview::finishLayout() {
    if (report_.laidOut())
        return;
    WaitCursor espera;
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
    view_->setPage(std::clamp(page, 0, std::max(0, report_.pageCount() - 1)));
    area_->verticalScrollBar()->setValue(0);
    updateState();
}

void ReportPreview::setZoom(double zoom) {
    view_->setZoom(std::clamp(zoom, kZoomMin, kZoomMax));
    updateState();
}

void ReportPreview::fitWidth() {
    const double largura = report_.paperWidth / 25.4 * view_->logicalDpiX();
    setZoom((area_->viewport()->width() - 4) / largura);
}

void ReportPreview::fitPage() {
    const double largura = report_.paperWidth / 25.4 * view_->logicalDpiX();
    const double altura = report_.paperHeight / 25.4 * view_->logicalDpiY();
    setZoom(std::min((area_->viewport()->width() - 4) / largura, (area_->viewport()->height() - 4) / altura));
}

void ReportPreview::updateState() {
    const int n = report_.pageCount();
    const bool pronto = report_.laidOut();
    pagina_->setText(QStringLiteral("Página %1 de %2").arg(std::min(page() + 1, std::max(n, 1))).arg(n));
    layoutBar_->setVisible(!pronto);
    layoutLabel_->setText(QStringLiteral("Preparando o relatório: %1 linhas, %2 páginas prontas")
                              .arg(QLocale().toString(report_.detailCount()), QLocale().toString(n)));
    for (QAction* a : needWholeReport_)
        a->setEnabled(pronto);
    view_->update();
    zoomLabel_->setText(QStringLiteral("%1%").arg(qRound(zoom() * 100)));
    primeira_->setEnabled(page() > 0);
    anterior_->setEnabled(page() > 0);
    proxima_->setEnabled(page() < n - 1);
    ultima_->setEnabled(page() < n - 1);
}

void ReportPreview::printerSetup() {
    // Paper, orientation and printer for the next printing; nothing is printed.
    QPageSetupDialog dialogo(printer_.get(), this);
    dialogo.setObjectName(QStringLiteral("ConfigurarImpressora"));
    Dialogs::exec(&dialogo); // the choices stay with the printer
}

void ReportPreview::printReport() {
    finishLayout();
    // Printer, pages and copies are chosen first; nothing prints on Cancel.
    QPrintDialog dialogo(printer_.get(), this);
    dialogo.setObjectName(QStringLiteral("Imprimir"));
    dialogo.setMinMax(1, report_.pageCount());
    dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage);
    if (Dialogs::exec(&dialogo) != QDialog::Accepted)
        return;
    printChosen();
}

void ReportPreview::printChosen() {
    finishLayout();
    int primeira = 0;
    int ultima = report_.pageCount() - 1;
    if (printer_->printRange() == QPrinter::PageRange && printer_->fromPage() > 0) {
        primeira = printer_->fromPage() - 1;
        ultima = std::min(ultima, printer_->toPage() - 1);
    } else if (printer_->printRange() == QPrinter::CurrentPage) {
        primeira = ultima = page();
    }
    runWithProgress(this, QStringLiteral("Imprimir"), QStringLiteral("Imprimindo..."),
                    [&](const Progress& progresso) { return report_.print(*printer_, primeira, ultima, progresso); });
}

QString ReportPreview::lastPdfFolder_;

QString ReportPreview::suggestedPdfPath() const {
    // In the user's documents (or the folder last saved to in this run), under
    // the report's title and the day: "Projetos de Pesquisa - 2026-12-12.pdf".
    const QString pasta = lastPdfFolder_.isEmpty() ? documentsFolder() : lastPdfFolder_;
    QString titulo = report_.fileTitle.isEmpty() ? report_.documentName : report_.fileTitle;
    if (titulo.isEmpty())
        titulo = QStringLiteral("Relatório");
    titulo.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("-"));
    return QDir(pasta).filePath(titulo + QStringLiteral(" - ") + QDate::currentDate().toString(Qt::ISODate) +
                                QStringLiteral(".pdf"));
}

void ReportPreview::exportReport() {
    const QString caminho = askSpreadsheetFile(this, QFileInfo(suggestedPdfPath()).completeBaseName().section(QStringLiteral(" - "), 0, -2));
    if (!caminho.isEmpty())
        exportTo(caminho);
}

bool ReportPreview::exportTo(const QString& path) {
    finishLayout();
    return runWithProgress(this, QStringLiteral("Exportar"), QStringLiteral("Exportando..."),
                           [&](const Progress& progresso) { return report_.exportTo(path, progresso); });
}

void ReportPreview::savePdf() {
    const QString escolhido =
        askSaveFile(this, QStringLiteral("Salvar como PDF"), QStringLiteral("SalvarPdf"),
                    QStringLiteral("Arquivos PDF (*.pdf)"), suggestedPdfPath());
    if (escolhido.isEmpty() || !savePdfTo(escolhido))
        return;
    lastPdfFolder_ = QFileInfo(escolhido).absolutePath();
}

bool ReportPreview::savePdfTo(const QString& path) {
    finishLayout();
    return runWithProgress(this, QStringLiteral("Salvar PDF"), QStringLiteral("Gravando %1...").arg(QFileInfo(path).fileName()),
                           [&](const Progress& progresso) { return report_.writePdf(path, progresso); });
}

} // namespace fw
