#pragma once

#include <QTableView>

namespace fw {

class DatasetModel;

// A read-only grid over a DatasetModel: the grid's current row is the
// dataset's current row. A double-click or Space asks to pick that row.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    void setDatasetModel(DatasetModel* model);
    // Column widths from each column's width in characters.
    void applyColumnWidths();

signals:
    void pickRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void followDataset(int row);

    DatasetModel* model_ = nullptr;
    bool syncing_ = false;
};

} // namespace fw
