#pragma once

#include "Pagination.h"
#include "PrintedItem.h"
#include "ReportBand.h"

#include <QObject>
#include <QPageLayout>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace fw {

class Dataset;

// A band report over a dataset: page set-up in millimetres, bands of each
// kind with their elements. layout() walks the dataset once from its first
// row to its last (running the detail band's hook before each row and
// fitting each row's fields) and works out the pages; after that any page
// can be painted, as often as needed, on any painter.
class BandReport : public QObject {
    Q_OBJECT
public:
    explicit BandReport(Dataset& data, QObject* parent = nullptr);
    ~BandReport() override;

    // Page set-up: A4 landscape with 10 mm margins unless changed.
    double paperWidth = 297;
    double paperHeight = 210;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QString documentName;
    // The beginning of the file name a saved copy is offered under (the
    // document's name when empty); the day's date follows it.
    QString fileTitle;

    double bandWidth() const { return paperWidth - marginLeft - marginRight; }
    QPageLayout pageLayout() const;

    // One band of each kind; adding a kind again replaces it.
    ReportBand& addBand(BandKind kind, const QString& name, double height);
    ReportBand* band(BandKind kind);
    ReportElement* element(const QString& name);

    void layout();
    bool laidOut() const { return laidOut_; }
    int pageCount() const { return int(pages_.size()); }
    int detailCount() const { return int(rows_.size()); }
    const std::vector<Pagination::Page>& pages() const { return pages_; }

    // What a page shows (0 is the first page), in millimetres from the paper's corner.
    std::vector<PrintedItem> pageItems(int page) const;
    // Draws a page on the painter's device at that device's resolution, the
    // paper's corner at the painter's origin.
    void paintPage(QPainter& painter, int page) const;

    // Pages first to last (0-based, inclusive) on a printer already set up.
    void print(QPrinter& printer, int first, int last) const;
    // Throws UserError when the file cannot be written.
    void writePdf(const QString& path) const;

private:
    struct DetailRow {
        QColor color;
        double height = 0;
        std::vector<QStringList> lines; // per element of the detail band
    };

    const ReportBand* bandOf(BandKind kind) const;
    void addElementItems(std::vector<PrintedItem>& items, const ReportBand& band, const ReportElement& element,
                         const QStringList& lines, double bandTop, int page) const;

    Dataset& data_;
    std::vector<std::unique_ptr<ReportBand>> bands_;
    std::vector<DetailRow> rows_;
    std::vector<Pagination::Page> pages_;
    bool laidOut_ = false;
};

} // namespace fw
