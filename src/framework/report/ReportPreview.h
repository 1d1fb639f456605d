#pragma once

#include <QDialog>
#include <memory>
#include <vector>

class QLabel;
class QPrinter;
class QProgressBar;
class QScrollArea;
class QAction;

namespace fw {

class BandReport;
class ReportPageView;

// The preview of a report: page navigation, zoom, printer set-up, printing
// and saving as PDF. The report is laid out while the preview is open, a
// slice at a time between events: the first page shows as soon as it is
// ready, the pages that follow are added as they are, and "Cancelar" stops
// it and closes the preview. Pages are painted only as they are shown.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(BandReport& report, QWidget* parent = nullptr);
    ~ReportPreview() override;

    BandReport& report() { return report_; }
    int page() const;
    double zoom() const;
    QPrinter& printer() { return *printer_; }

    // Lays out what is left at once (printing and saving wait for it too).
    void finishLayout();

    void showPage(int page);
    void setZoom(double zoom);
    void fitWidth();
    void fitPage();
    // Paper and printer for the next printing, without printing.
    void printerSetup();
    // The print dialog (printer, pages, copies), then what was chosen.
    void printReport();
    // Prints the pages the printer's settings choose, without asking.
    void printChosen();
    // Where "Salvar PDF" offers to save.
    QString suggestedPdfPath() const;
    void savePdf();
    // Writes the PDF file; false when cancelled (nothing written then).
    bool savePdfTo(const QString& path);
    // "Exportar...": the report's rows as a spreadsheet, XLSX or CSV.
    void exportReport();
    bool exportTo(const QString& path);

private:
    void layoutStep();
    void updateState();

    static QString lastPdfFolder_; // the folder last saved to in this run

    BandReport& report_;
    std::unique_ptr<QPrinter> printer_;
    QScrollArea* area_ = nullptr;
    ReportPageView* view_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QWidget* layoutBar_ = nullptr;
    QLabel* layoutLabel_ = nullptr;
    std::vector<QAction*> needWholeReport_; // printing and saving
    QAction* firstAction_ = nullptr;
    QAction* priorAction_ = nullptr;
    QAction* nextAction_ = nullptr;
    QAction* lastAction_ = nullptr;
};

} // namespace fw
