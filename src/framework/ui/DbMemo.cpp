/*
 * Keeps a plain-text editor and one dataset field in step through a FieldLink: edits are written
 * to the field, and field changes reload the text without coming back as writes.
 */
#include "DbMemo.h"

#include "FieldLink.h"

namespace fw {

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent), link_(new FieldLink(this, [this] { refresh(); })) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (refreshing_)
            return;
        const QString text = toPlainText();
        // Emptied text is stored as a null value, not an empty string.
        link_->write(text.isEmpty() ? Value() : Value(text));
    });
}

void DbMemo::bind(Dataset* dataset, const QString& fieldName) {
    link_->bind(dataset, fieldName);
}

void DbMemo::refresh() {
    const QString text = link_->text();
    if (text == toPlainText())
        return;
    refreshing_ = true;
    setPlainText(text);
    refreshing_ = false;
}

} // namespace fw
