/*
 * Implements DbEdit, a line edit kept in step with one dataset field through a FieldLink.
 * refresh(), the callback given to the link, rebuilds the text from the field's value, with
 * decimals in the locale's form at the field's scale, and calls setText only when the text
 * differs. typed() runs on each user edit and acts only while the link is editing. It parses the
 * text by field type and writes a value, or keeps the text in invalid_ when it does not parse;
 * blank text writes a null.
 */
#include "DbEdit.h"

#include "FieldLink.h"
#include "KeypadDecimal.h"
#include "TypedAmount.h"
#include "framework/db/Dataset.h"
#include "framework/db/DbError.h"

#include <QIntValidator>
#include <QKeyEvent>
#include <QLocale>

namespace fw {

namespace {
// Whole numbers within the field's range: a digit that would leave it is not taken.
class SmallIntValidator : public QIntValidator {
public:
    using QIntValidator::QIntValidator;
    // QIntValidator's Intermediate becomes Invalid when the text already parses to a number
    // outside bottom()..top(), so the keystroke is refused, e.g. "40000" in a small-integer field.
    State validate(QString& input, int& pos) const override {
        const State state = QIntValidator::validate(input, pos);
        bool ok = false;
        const int n = locale().toInt(input, &ok);
        return state == Intermediate && ok && (n > top() || n < bottom()) ? Invalid : state;
    }
};
} // namespace

DbEdit::DbEdit(QWidget* parent) : QLineEdit(parent), link_(new FieldLink(this, [this] { refresh(); })) {
    // textEdited comes only from the user and not from setText in refresh(), so showing the
    // field's value never writes it back.
    connect(this, &QLineEdit::textEdited, this, &DbEdit::typed);
    connect(this, &QLineEdit::textChanged, this, &DbEdit::fieldTextChanged);
}

QString DbEdit::fieldName() const {
    return link_->fieldName();
}

void DbEdit::bind(Dataset* dataset, const QString& fieldName) {
    link_->bind(dataset, fieldName);
}

void DbEdit::keyPressEvent(QKeyEvent* event) {
    const int c = link_->column();
    const std::unique_ptr<QKeyEvent> point = keypadDecimalAsLocale(*event);
    // The replacement event from keypadDecimalAsLocale is used only for a decimal field that is
    // not read-only; its accepted state is copied back to the original event.
    if (point && c >= 0 && link_->dataset()->fieldDef(c).type == FieldType::Decimal && !isReadOnly()) {
        QLineEdit::keyPressEvent(point.get());
        event->setAccepted(point->isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DbEdit::refresh() {
    invalid_.clear();
    const int c = link_->column();
    QString text;
    if (c >= 0) {
        const FieldDef& def = link_->dataset()->fieldDef(c);
        const Value v = link_->value();
        if (def.type == FieldType::Decimal && !v.isNull())
            text = v.toDecimal().toString(QLocale(), def.scale); // 1.500,25
        else
            text = link_->text();
        // Whole numbers of a small-integer field cannot be typed out of range.
        if (def.type == FieldType::SmallInt && !validator())
            setValidator(new SmallIntValidator(-32768, 32767, this));
    }
    if (text != QLineEdit::text())
        setText(text);
}

void DbEdit::typed(const QString& text) {
    const int c = link_->column();
    if (c < 0 || !link_->editing())
        return;
    const FieldDef& def = link_->dataset()->fieldDef(c);
    invalid_.clear();
    if (text.trimmed().isEmpty()) {
        link_->write(Value());
        return;
    }
    switch (def.type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt: {
        bool ok = false;
        const qlonglong n = QLocale().toLongLong(text.trimmed(), &ok);
        // A small-integer value beyond -32768..32767 is kept as invalid, and so is text the locale
        // cannot read as a whole number.
        if (ok && (def.type != FieldType::SmallInt || (n >= -32768 && n <= 32767)))
            link_->write(Value(std::int64_t(n)));
        else
            invalid_ = text;
        return;
    }
    case FieldType::Decimal: {
        // At most the digits the column was declared with.
        const TypedAmount amount(text, def.precision - def.scale, def.scale);
        if (amount.isValid())
            link_->write(Value(amount.value()));
        else
            invalid_ = text;
        return;
    }
    default:
        link_->write(Value(text));
        return;
    }
}

} // namespace fw
