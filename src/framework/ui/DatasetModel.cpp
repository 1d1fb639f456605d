/*
 * A Qt table model over a Dataset. Its columns come from a list of Column entries, each naming a
 * field, and its rows are the rows fetched so far; the views grow them through canFetchMore and
 * fetchMore. setDataset relays the dataset's signals as model resets, inserted or removed rows and
 * changed rows. current_ follows the dataset's current row so the vertical header can show a
 * pointer on it.
 */
#include "DatasetModel.h"

#include "ErrorGuard.h"
#include "framework/db/Dataset.h"
#include "framework/db/Value.h"

namespace fw {

namespace {
constexpr int kFetchBatch = 200;
}

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DatasetModel::setDataset(Dataset* dataset) {
    // Disconnecting everything from the previous dataset stops its signals from reaching this
    // model after it has been replaced.
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    beginResetModel();
    dataset_ = dataset;
    current_ = dataset ? dataset->recNo() : -1;
    endResetModel();
    if (!dataset_)
        return;
    connect(dataset_, &Dataset::rowsReset, this, &DatasetModel::reset);
    // An inactive dataset reports no rows in rowCount, so the views need a reset when that
    // happens.
    connect(dataset_, &Dataset::stateChanged, this, [this](Dataset::State s) {
        if (s == Dataset::State::Inactive)
            reset();
    });
    connect(dataset_, &Dataset::rowsInserted, this, [this](int first, int last) {
        // The rows are already in the dataset: tell the views they arrived.
        beginInsertRows(QModelIndex(), first, last);
        endInsertRows();
    });
    connect(dataset_, &Dataset::rowsRemoved, this, [this](int first, int last) {
        beginRemoveRows(QModelIndex(), first, last);
        endRemoveRows();
    });
    connect(dataset_, &Dataset::rowChanged, this, [this](int row) {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(dataset_, &Dataset::currentChanged, this, [this](int row) {
        const int before = current_;
        current_ = row;
        // Both the old and the new header section are refreshed so the pointer moves, and a row of
        // -1 or a row not yet fetched is skipped.
        if (before >= 0 && before < rowCount())
            emit headerDataChanged(Qt::Vertical, before, before);
        if (row >= 0 && row < rowCount())
            emit headerDataChanged(Qt::Vertical, row, row);
        emit currentRowChanged(row);
    });
}

void DatasetModel::reset() {
    beginResetModel();
    current_ = dataset_ ? dataset_->recNo() : -1;
    endResetModel();
    emit currentRowChanged(current_);
}

void DatasetModel::setColumns(std::vector<Column> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

int DatasetModel::fieldIndexOf(int column) const {
    // Gives -1 when there is no dataset or the column is out of range; data treats any negative
    // result as an empty cell.
    if (!dataset_ || column < 0 || column >= int(columns_.size()))
        return -1;
    return dataset_->fieldIndex(columns_[size_t(column)].field);
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !dataset_ || !dataset_->isActive())
        return 0;
    // Only the fetched rows count, and fetchMore adds more of them.
    return dataset_->fetchedCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QString DatasetModel::defaultText(const FieldDef& def, const Value& value, const QLocale& locale) {
    if (value.isNull())
        return QString();
    switch (def.type) {
    case FieldType::DateTime:
    case FieldType::Date: {
        const CivilDateTime c = value.toDateTime();
        QString text = locale.toString(c.date, QLocale::ShortFormat);
        // A value at midnight shows only the date; any other time adds " HH:mm:ss".
        if (c.time != QTime(0, 0))
            text += QLatin1Char(' ') + locale.toString(c.time, QStringLiteral("HH:mm:ss"));
        return text;
    }
    case FieldType::Decimal: {
        QLocale plain = locale;
        // Group separators are left out, and the field's scale is passed along with the locale.
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return value.toDecimal().toString(plain, def.scale);
    }
    case FieldType::Memo:
        // Only a memo's first line is shown.
        return value.toString().section(QLatin1Char('\n'), 0, 0);
    default:
        return value.toString();
    }
}

int DatasetModel::defaultWidthChars(const FieldDef& def) {
    switch (def.type) {
    case FieldType::SmallInt:
        return 6;
    case FieldType::Integer:
        return 11;
    case FieldType::DateTime:
    case FieldType::Date:
        return 18;
    case FieldType::Decimal:
        return 16;
    case FieldType::Memo:
        return 10;
    default:
        // Other types use their declared size, kept between 4 and 64 characters: a size of 2 gives
        // 4 and a size of 200 gives 64.
        return std::clamp(def.size, 4, 64);
    }
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !dataset_)
        return QVariant();
    const int field = fieldIndexOf(index.column());
    if (field < 0)
        return QVariant();
    const FieldDef& def = dataset_->fieldDef(field);
    if (role == Qt::TextAlignmentRole) {
        const bool number = def.type == FieldType::SmallInt || def.type == FieldType::Integer ||
                            def.type == FieldType::BigInt || def.type == FieldType::Decimal;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    // Called for every cell painted: guarded without building a wrapper.
    try {
        const Value v = dataset_->valueAt(index.row(), field);
        const Column& c = columns_[size_t(index.column())];
        // A column's own display function, when it has one, replaces the default text.
        return c.display ? c.display(v) : defaultText(def, v);
    } catch (const std::exception&) {
        // A failed read gives an empty cell, and the error text is passed to reportLater.
        reportLater(currentErrorText());
        return QVariant();
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section < int(columns_.size()) ? columns_[size_t(section)].title : QVariant();
    // The row indicator: a pointer on the current row.
    return section == current_ ? QStringLiteral("\u25B6") : QString();
}

bool DatasetModel::canFetchMore(const QModelIndex& parent) const {
    // Only the top level can grow, and only while the dataset is active and still has rows left to
    // fetch.
    return !parent.isValid() && dataset_ && dataset_->isActive() && !dataset_->allFetched();
}

void DatasetModel::fetchMore(const QModelIndex& parent) {
    // A failed read (a lost connection) is said once; the grid keeps the rows it has.
    if (canFetchMore(parent))
        guardedLater([this] { dataset_->fetchMore(kFetchBatch); });
}

} // namespace fw
