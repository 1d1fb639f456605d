#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QPrinter;
class QScrollArea;
class QAction;

namespace fw {

class BandReport;
class ReportPageView;

// The preview of a report: page navigation, zoom, printer set-up, printing
// and saving as PDF. The report is laid out once when the preview is made;
// pages are painted only as they are shown.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(BandReport& report, QWidget* parent = nullptr);
    ~ReportPreview() override;

    BandReport& report() { return report_; }
    int page() const;
    double zoom() const;
    QPrinter& printer() { return *printer_; }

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
    // The PDF file the report goes to; a file dialog asks when not given.
    void savePdfTo(const QString& path);

private:
    void updateState();

    static QString lastPdfFolder_; // the folder last saved to in this run

    BandReport& report_;
    std::unique_ptr<QPrinter> printer_;
    QScrollArea* area_ = nullptr;
    ReportPageView* view_ = nullptr;
    QLabel* pagina_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QAction* primeira_ = nullptr;
    QAction* anterior_ = nullptr;
    QAction* proxima_ = nullptr;
    QAction* ultima_ = nullptr;
};

} // namespace fw
