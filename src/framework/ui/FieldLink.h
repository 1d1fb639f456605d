#pragma once

#include "framework/db/Dataset.h"
#include "framework/db/Value.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace fw {

class Dataset;

// What every data-aware control shares: the dataset and field it shows, a
// refresh whenever the current row, the state or that field changes, and
// writing into the field while the dataset edits or inserts.
class FieldLink : public QObject {
    Q_OBJECT
public:
    FieldLink(QObject* owner, std::function<void()> refresh);

    void bind(Dataset* dataset, const QString& fieldName);
    Dataset* dataset() const { return dataset_; }
    QString fieldName() const { return fieldName_; }
    int column() const;
    bool editing() const;
    Value value() const;
    QString text() const; // the field's text, empty without a row
    // Writes while the dataset edits or inserts; the control is not refreshed from its own write.
    void write(const Value& value);

private:
    void refresh();

    QPointer<Dataset> dataset_;
    QString fieldName_;
    std::function<void()> refresh_;
    bool writing_ = false;
};

} // namespace fw
