/*
 * Binds a MaskEdit to a text field through a FieldLink: each user edit writes the mask's value
 * (blank as null), and refresh() sets the value from the field's text.
 */
#include "DbMaskEdit.h"

#include "FieldLink.h"

namespace fw {

DbMaskEdit::DbMaskEdit(QWidget* parent) : MaskEdit(parent), link_(new FieldLink(this, [this] { refresh(); })) {
    connect(this, &QLineEdit::textEdited, this, [this] {
        const QString v = value();
        link_->write(v.trimmed().isEmpty() ? Value() : Value(v));
    });
}

void DbMaskEdit::bind(Dataset* dataset, const QString& fieldName) {
    link_->bind(dataset, fieldName);
}

void DbMaskEdit::refresh() {
    const QString text = link_->text();
    if (text != value())
        setValue(text);
}

} // namespace fw
