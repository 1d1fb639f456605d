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
    void printerSetup();
    void printReport();
    void savePdf();
    // The PDF file the report goes to; a file dialog asks when not given.
    void savePdfTo(const QString& path);

private:
    void updateState();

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
