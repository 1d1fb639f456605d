/*
 * Connects one control to one named field of a dataset. bind subscribes to the dataset's row,
 * state and reset signals and to changes in that field's column, and each one runs the control's
 * refresh callback under guardedLater. The column is looked up by name on every call, so it is -1
 * while no dataset is bound or the dataset is inactive; reads then give null or empty text. write
 * does nothing outside editing.
 */
#include "FieldLink.h"

#include "ErrorGuard.h"

#include "framework/db/Dataset.h"

namespace fw {

FieldLink::FieldLink(QObject* owner, std::function<void()> refresh) : QObject(owner), refresh_(std::move(refresh)) {}

void FieldLink::bind(Dataset* dataset, const QString& fieldName) {
    // Rebinding first drops every connection from the old dataset to this link, so signals never
    // arrive from two datasets.
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = dataset;
    fieldName_ = fieldName;
    if (dataset_) {
        connect(dataset_, &Dataset::currentChanged, this, &FieldLink::refresh);
        connect(dataset_, &Dataset::stateChanged, this, &FieldLink::refresh);
        connect(dataset_, &Dataset::rowsReset, this, &FieldLink::refresh);
        connect(dataset_, &Dataset::rowChanged, this, &FieldLink::refresh);
        connect(dataset_, &Dataset::fieldChanged, this, [this](int c) {
            if (c == column())
                refresh();
        });
    }
    // The control shows the new field at once, without waiting for a signal.
    refresh();
}

int FieldLink::column() const {
    return dataset_ && dataset_->isActive() ? dataset_->fieldIndex(fieldName_) : -1;
}

bool FieldLink::editing() const {
    return dataset_ && dataset_->isEditing();
}

Value FieldLink::value() const {
    const int c = column();
    return c >= 0 ? dataset_->currentValue(c) : Value();
}

QString FieldLink::text() const {
    const int c = column();
    return c >= 0 ? dataset_->fieldAt(c).asString() : QString();
}

void FieldLink::write(const Value& value) {
    const int c = column();
    if (c < 0 || !editing())
        return;
    // The flag stops refresh from calling back into the control while its own value is being
    // stored.
    writing_ = true;
    dataset_->setCurrentValue(c, value);
    writing_ = false;
}

void FieldLink::refresh() {
    // Called while the dataset tells its listeners: an error is said later,
    // never thrown back into the dataset's change.
    if (!writing_ && refresh_)
        guardedLater(refresh_);
}

} // namespace fw
