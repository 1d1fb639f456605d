/*
 * Implements DbGrid, a read-only table view whose current cell and the dataset's current row
 * follow each other. The model's currentRowChanged moves the view's current index in
 * followDataset, and a user move of the current index asks the dataset to move in currentChanged.
 * followDataset sets syncing_ while it moves the index, so the resulting currentChanged does not
 * send the move back to the dataset. Column widths are recomputed when a model is set and on each
 * model reset.
 */
#include "DbGrid.h"

#include "ErrorGuard.h"

#include "DatasetModel.h"
#include "framework/db/Dataset.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace fw {

DbGrid::DbGrid(QWidget* parent) : QTableView(parent) {
    // No edit triggers keeps the cells read-only; rows and the vertical header are sized from the
    // font, a line height plus 4 pixels.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void DbGrid::setDatasetModel(DatasetModel* model) {
    // Drops every connection from the previous model to this grid, so its row changes no longer
    // move the current cell.
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    model_ = model;
    setModel(model);
    connect(model_, &DatasetModel::currentRowChanged, this, &DbGrid::followDataset);
    connect(model_, &QAbstractItemModel::modelReset, this, &DbGrid::applyColumnWidths);
    applyColumnWidths();
}

void DbGrid::applyColumnWidths() {
    if (!model_)
        return;
    const int charWidth = fontMetrics().averageCharWidth();
    Dataset* ds = model_->dataset();
    for (int c = 0; c < int(model_->columns().size()); ++c) {
        if (model_->columns()[size_t(c)].widthPixels > 0) {
            setColumnWidth(c, model_->columns()[size_t(c)].widthPixels);
            continue;
        }
        int chars = model_->columns()[size_t(c)].widthChars;
        // Default field widths need an active dataset for its field definitions; a column naming
        // no field of it, or with nothing else to go on, gets 10 characters.
        if (chars <= 0 && ds && ds->isActive()) {
            const int field = ds->fieldIndex(model_->columns()[size_t(c)].field);
            chars = field >= 0 ? DatasetModel::defaultWidthChars(ds->fieldDef(field)) : 10;
        }
        if (chars <= 0)
            chars = 10;
        // Never narrower than the column's title.
        const int title = horizontalHeader()->fontMetrics().horizontalAdvance(model_->columns()[size_t(c)].title);
        // For example, 12 characters at an average width of 7 px give 84 px; with a 60 px title
        // the column is 84 + 10 = 94 px.
        setColumnWidth(c, std::max(chars * charWidth, title) + 10);
    }
}

void DbGrid::followDataset(int row) {
    if (syncing_ || !model_)
        return;
    syncing_ = true;
    // Keeps the column the user was on; a row outside the model's current rows, such as -1, leaves
    // the cell where it is.
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    if (row >= 0 && row < model_->rowCount())
        setCurrentIndex(model_->index(row, column));
    syncing_ = false;
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (syncing_ || !model_ || !current.isValid() || !model_->dataset())
        return;
    syncing_ = true;
    if (model_->dataset()->recNo() != current.row())
        guardedLater([&] { model_->dataset()->moveTo(current.row()); });
    syncing_ = false;
}

void DbGrid::keyPressEvent(QKeyEvent* event) {
    // Only Space with no modifier picks; the event is accepted so it goes no further.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        emit pickRequested();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    emit pickRequested();
}

} // namespace fw
