#pragma once

#include <QLineEdit>
#include <QPointer>

namespace fw {

class Dataset;

// An edit box bound to a field of a dataset: it shows the current row's value
// and, while the dataset edits or inserts, writes what is typed into the field.
class DbEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);

    void bind(Dataset* dataset, const QString& fieldName);
    QString fieldName() const { return fieldName_; }

private:
    void refresh();
    void typed(const QString& text);

    QPointer<Dataset> dataset_;
    QString fieldName_;
    bool refreshing_ = false;
};

} // namespace fw
