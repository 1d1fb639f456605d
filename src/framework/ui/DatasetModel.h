#pragma once

#include <QAbstractTableModel>
#include <QLocale>
#include <QPointer>
#include <functional>
#include <vector>

namespace fw {

class Dataset;
class Value;
struct FieldDef;

// A table model over a dataset for a grid: the columns the grid shows, with
// their titles, widths in characters and display. Rows are read from the
// dataset's cursor as the grid scrolls, so a large result shows its first
// rows at once. The grid's current row and the dataset's follow each other.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
        int widthChars = 0;  // 0: the field's own display width
        int widthPixels = 0; // a width fixed by the window's design, when given
        // Text shown for a value; empty: the field type's default display.
        std::function<QString(const Value&)> display;
    };

    explicit DatasetModel(QObject* parent = nullptr);

    void setDataset(Dataset* dataset);
    Dataset* dataset() const { return dataset_; }
    void setColumns(std::vector<Column> columns);
    const std::vector<Column>& columns() const { return columns_; }

    // The default display of a field's value: dates in the short form of the
    // locale (with the time only when there is one), decimals with their scale.
    static QString defaultText(const FieldDef& def, const Value& value, const QLocale& locale = QLocale());
    // Characters a column of this field takes by default.
    static int defaultWidthChars(const FieldDef& def);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // The dataset's current row moved (or the rows were read again).
    void currentRowChanged(int row);

private:
    int fieldIndexOf(int column) const;
    void reset();

    QPointer<Dataset> dataset_;
    std::vector<Column> columns_;
    int current_ = -1;
};

} // namespace fw
