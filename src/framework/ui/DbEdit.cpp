#include "DbEdit.h"

#include "framework/db/Dataset.h"

namespace fw {

DbEdit::DbEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, &DbEdit::typed);
}

void DbEdit::bind(Dataset* dataset, const QString& fieldName) {
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = dataset;
    fieldName_ = fieldName;
    if (dataset_) {
        connect(dataset_, &Dataset::currentChanged, this, &DbEdit::refresh);
        connect(dataset_, &Dataset::stateChanged, this, &DbEdit::refresh);
        connect(dataset_, &Dataset::rowsReset, this, &DbEdit::refresh);
        connect(dataset_, &Dataset::rowChanged, this, &DbEdit::refresh);
        connect(dataset_, &Dataset::fieldChanged, this, [this](int column) {
            if (dataset_ && column == dataset_->fieldIndex(fieldName_))
                refresh();
        });
    }
    refresh();
}

void DbEdit::refresh() {
    if (refreshing_)
        return;
    refreshing_ = true;
    QString text;
    if (dataset_ && dataset_->isActive()) {
        const int column = dataset_->fieldIndex(fieldName_);
        if (column >= 0)
            text = dataset_->fieldAt(column).asString();
    }
    if (text != QLineEdit::text())
        setText(text);
    refreshing_ = false;
}

void DbEdit::typed(const QString& text) {
    if (!dataset_ || !dataset_->isEditing())
        return;
    const int column = dataset_->fieldIndex(fieldName_);
    if (column < 0)
        return;
    refreshing_ = true;
    dataset_->fieldAt(column).setString(text);
    refreshing_ = false;
}

} // namespace fw
