#pragma once

#include "Pagination.h"
#include "framework/db/Field.h"
#include "PrintedItem.h"
#include "ReportBand.h"

#include <QObject>
#include <QPageLayout>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace fw {

class Dataset;

// A band report over a dataset: page set-up in millimetres, bands of each
// kind with their elements. The layout walks the dataset once, forward only,
// from its first row to its last (running the detail band's hook before each
// row) and keeps of each row only its printed texts, the values of its
// fields that are not text, its height and its colour, so the dataset lets
// every row go once it is read; pages are worked out as the rows come. A
// page's items are ready as soon as no later row can change it; drawing,
// printing and PDF are ReportOutput's, the spreadsheet ReportSheetExport's.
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

    // The whole layout at once.
    void layout();
    // The layout in steps: startLayout(), then layoutSome() until it says
    // the last row was placed.
    void startLayout();
    bool layoutSome(int rows);
    bool layoutStarted() const { return plan_.has_value(); }
    bool laidOut() const { return plan_ && plan_->finished(); }
    // The pages ready to be shown: while rows are still coming, all but the
    // one being filled.
    int pageCount() const { return plan_ ? plan_->completePages() : 0; }
    // Rows placed so far; all of them once laid out.
    int detailCount() const { return int(rows_.size()); }
    const std::vector<Pagination::Page>& pages() const;

    // Tells how far a long job got (pages or rows done, of how many); false stops it.
    using Progress = std::function<bool(int done, int total)>;

    // What a page shows (0 is the first page), in millimetres from the paper's corner.
    std::vector<PrintedItem> pageItems(int page) const;
    // The fonts the elements print in, at their own sizes (a text giving way
    // to its neighbours prints smaller, in the same face).
    std::vector<QFont> fonts() const;

    // The detail band's data fields, in the band's order, each with its
    // caption (the field's name when it has none).
    struct DetailColumn {
        QString title;
        FieldDef def;
    };
    std::vector<DetailColumn> detailColumns() const;
    // A placed row's values, one per detail column: a text as it prints, any
    // other field as the query gave it (null for an empty text).
    std::vector<Value> detailValues(int row) const;

private:
    // What a detail row keeps once read, for each data field of the band in
    // the band's order: its display text (UTF-8, each behind its length, so
    // no character of a text can split it); and the values, as the query gave
    // them, of the fields that are not text, in the same order (the exports
    // take the values; a text's value is its text).
    struct DetailRow {
        QByteArray texts;
        std::vector<Value> values;
        double height = 0;
        QColor color;
    };
    static QStringList textsOf(const DetailRow& row);

    const ReportBand* bandOf(BandKind kind) const;
    std::vector<QStringList> detailLines(const DetailRow& row, const ReportBand& band) const;
    void addElementItems(std::vector<PrintedItem>& items, const ReportBand& band, const ReportElement& element,
                         const QStringList& lines, double bandTop, int page) const;

    Dataset& data_;
    std::vector<std::unique_ptr<ReportBand>> bands_;
    std::vector<DetailRow> rows_;
    std::vector<FieldDef> detailFields_; // of the detail band's data fields, in order
    std::optional<Pagination> plan_;
};

} // namespace fw
