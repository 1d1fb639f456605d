#include "DbAmountEdit.h"

#include "FieldLink.h"
#include "KeypadDecimal.h"
#include "TypedAmount.h"
#include "framework/db/Dataset.h"

#include <QKeyEvent>
#include <QLocale>
#include <QToolTip>

#include <algorithm>

namespace fw {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

qsizetype signLength(const QString& typed, const QLocale& locale) {
    if (!locale.negativeSign().isEmpty() && typed.startsWith(locale.negativeSign()))
        return locale.negativeSign().size();
    return typed.startsWith(QLatin1Char('-')) ? 1 : 0;
}

// Digits after an optional minus, with at most one decimal comma: text the
// box may group. Anything else is shown as typed.
bool groupable(const QString& typed, const QLocale& locale) {
    const QString point = locale.decimalPoint();
    bool seenPoint = false;
    for (qsizetype i = signLength(typed, locale); i < typed.size(); ++i) {
        if (isAsciiDigit(typed[i]))
            continue;
        if (seenPoint || QStringView(typed).mid(i, point.size()) != point)
            return false;
        seenPoint = true;
        i += point.size() - 1;
    }
    return true;
}

// Digits and a sign or a separator: a refusal of such text may only mean
// the person is still typing, as "1.5" on the way to "1.500".
bool mayBeUnfinished(const QString& typed, const QLocale& locale) {
    if (groupable(typed, locale))
        return !std::any_of(typed.begin(), typed.end(), isAsciiDigit);
    for (const QChar c : typed)
        if (!isAsciiDigit(c) && !locale.groupSeparator().contains(c) && !locale.decimalPoint().contains(c) &&
            !locale.negativeSign().contains(c) && c != QLatin1Char('-') && c != QLatin1Char('+') && !c.isSpace())
            return false;
    return true;
}

struct Layout {
    QString text;
    std::vector<bool> separator; // put there by the box
    int caret = 0;
};

// The typed text as the box shows it: grouped in thousands, needless leading
// zeros gone, the caret right after the character it followed.
Layout layOut(const QString& typed, int caret, const QLocale& locale) {
    Layout out;
    if (!groupable(typed, locale)) {
        out.text = typed;
        out.separator.assign(size_t(typed.size()), false);
        out.caret = caret;
        return out;
    }
    std::vector<int> after(size_t(typed.size()), 0); // where the caret goes after each typed character
    qsizetype k = 0;
    auto keep = [&] {
        out.text += typed[k];
        out.separator.push_back(false);
        after[size_t(k++)] = int(out.text.size());
    };
    for (qsizetype sign = signLength(typed, locale); k < sign;)
        keep();
    qsizetype wholeEnd = typed.indexOf(locale.decimalPoint(), k);
    if (wholeEnd < 0)
        wholeEnd = typed.size();
    const qsizetype digits = wholeEnd - k;
    qsizetype zeros = 0;
    while (zeros < digits - 1 && typed[k + zeros] == QLatin1Char('0'))
        ++zeros;
    const qsizetype kept = digits - zeros;
    const QString group = locale.groupSeparator();
    for (qsizetype j = 0; j < digits; ++j) {
        if (j < zeros) {
            after[size_t(k++)] = int(out.text.size());
            continue;
        }
        const qsizetype position = j - zeros;
        if (position > 0 && (kept - position) % 3 == 0) {
            out.text += group;
            out.separator.insert(out.separator.end(), size_t(group.size()), true);
        }
        keep();
    }
    while (k < typed.size())
        keep();
    out.caret = caret <= 0 ? 0 : after[size_t(std::min<qsizetype>(caret, typed.size()) - 1)];
    return out;
}

// A whole amount written with its points (pasted, or typed in full) reads
// the same without them: the box then groups it as it would its own.
QString withoutGroups(const QString& typed, int& caret, const QLocale& locale) {
    if (groupable(typed, locale) || !Decimal::parse(typed, locale))
        return typed;
    QString out;
    const int before = caret;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (locale.groupSeparator().contains(typed[i]) || typed[i].isSpace()) {
            if (i < before)
                --caret;
            continue;
        }
        out += typed[i];
    }
    return out;
}

// The digits of a decimal as typed without separators: "-1500,25".
QString typedForm(const Decimal& value, int scale, const QLocale& locale) {
    QString plain = value.rescaled(scale).toString();
    plain.replace(QLatin1Char('.'), locale.decimalPoint());
    if (plain.startsWith(QLatin1Char('-')))
        plain.replace(0, 1, locale.negativeSign());
    return plain;
}

} // namespace

DbAmountEdit::DbAmountEdit(QWidget* parent) : QLineEdit(parent), link_(new FieldLink(this, [this] { refresh(); })) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, &DbAmountEdit::edited);
    connect(this, &QLineEdit::textChanged, this, &DbAmountEdit::textReplaced);
    connect(this, &QLineEdit::textChanged, this, &DbAmountEdit::fieldTextChanged);
}

QString DbAmountEdit::fieldName() const {
    return link_->fieldName();
}

void DbAmountEdit::bind(Dataset* dataset, const QString& fieldName) {
    link_->bind(dataset, fieldName);
}

int DbAmountEdit::integerDigits() const {
    const int c = link_->column();
    if (c < 0)
        return 0;
    // A field of no decimal type has no precision: a whole number of up to 18 digits.
    const FieldDef& def = link_->dataset()->fieldDef(c);
    return std::max(0, (def.precision > 0 ? def.precision : 18) - def.scale);
}

int DbAmountEdit::decimals() const {
    const int c = link_->column();
    return c < 0 ? 0 : link_->dataset()->fieldDef(c).scale;
}

QString DbAmountEdit::example() const {
    return TypedAmount::example(integerDigits(), decimals());
}

void DbAmountEdit::keyPressEvent(QKeyEvent* event) {
    lastKey_ = event->key();
    hadSelection_ = hasSelectedText();
    if (const std::unique_ptr<QKeyEvent> point = keypadDecimalAsLocale(*event); point && !isReadOnly()) {
        QLineEdit::keyPressEvent(point.get());
        event->setAccepted(point->isAccepted());
    } else {
        QLineEdit::keyPressEvent(event);
    }
    lastKey_ = 0;
}

void DbAmountEdit::focusOutEvent(QFocusEvent* event) {
    int caret = int(typedText().size());
    const QString typed = withoutGroups(typedText(), caret, QLocale());
    if (typed != typedText())
        display(typed, caret);
    QLineEdit::focusOutEvent(event);
}

QString DbAmountEdit::typedText() const {
    QString typed;
    for (qsizetype i = 0; i < shown_.size(); ++i)
        if (!separator_[size_t(i)])
            typed += shown_[i];
    return typed;
}

void DbAmountEdit::refresh() {
    invalid_.clear();
    refusal_.clear();
    setToolTip(QString());
    const int c = link_->column();
    QString typed;
    if (c >= 0) {
        const FieldDef& def = link_->dataset()->fieldDef(c);
        const Value v = link_->value();
        if (def.type == FieldType::Decimal && !v.isNull())
            typed = typedForm(v.toDecimal(), def.scale, QLocale());
        else
            typed = link_->text();
    }
    display(typed, int(typed.size()));
}

void DbAmountEdit::textReplaced() {
    // Text put in by other hands (clear(), setText()) is taken as typed.
    if (text() == shown_)
        return;
    shown_ = text();
    separator_.assign(size_t(shown_.size()), false);
}

void DbAmountEdit::edited(const QString& now) {
    const QLocale locale;
    // Which characters are the box's separators: those kept from before the
    // edit; whatever came in with it was typed.
    qsizetype prefix = 0;
    while (prefix < shown_.size() && prefix < now.size() && shown_[prefix] == now[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shown_.size() - prefix && suffix < now.size() - prefix &&
           shown_[shown_.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    std::vector<bool> separator(size_t(now.size()), false);
    for (qsizetype i = 0; i < prefix; ++i)
        separator[size_t(i)] = separator_[size_t(i)];
    for (qsizetype i = 1; i <= suffix; ++i)
        separator[size_t(now.size() - i)] = separator_[size_t(shown_.size() - i)];
    const qsizetype inserted = now.size() - prefix - suffix;
    const qsizetype removed = shown_.size() - prefix - suffix;
    bool onlySeparatorsRemoved = inserted == 0 && removed > 0;
    for (qsizetype i = prefix; i < prefix + removed; ++i)
        onlySeparatorsRemoved = onlySeparatorsRemoved && separator_[size_t(i)];

    QString typed;
    int caret = 0;
    for (qsizetype i = 0; i < now.size(); ++i) {
        if (separator[size_t(i)])
            continue;
        typed += now[i];
        if (i < cursorPosition())
            ++caret;
    }
    // Backspace or Delete on a separator alone would change nothing (it
    // comes back at once): the digit beside it goes instead.
    if (onlySeparatorsRemoved && !hadSelection_) {
        if (lastKey_ == Qt::Key_Backspace && caret > 0)
            typed.remove(--caret, 1);
        else if (lastKey_ == Qt::Key_Delete && caret < typed.size())
            typed.remove(caret, 1);
    }
    if (inserted > 1) // pasted
        typed = withoutGroups(typed, caret, locale);
    display(typed, caret);
    read();
}

void DbAmountEdit::display(const QString& typed, int caret) {
    const Layout layout = layOut(typed, caret, QLocale());
    // Known before the text changes, so the change is not taken for another's.
    shown_ = layout.text;
    separator_ = layout.separator;
    if (layout.text != text())
        setText(layout.text);
    setCursorPosition(layout.caret);
}

void DbAmountEdit::read() {
    const int c = link_->column();
    if (c < 0)
        return;
    const TypedAmount amount(text(), integerDigits(), decimals());
    const QString before = refusal_;
    invalid_ = amount.isValid() ? QString() : text();
    refusal_ = amount.refusal();
    setToolTip(refusal_);
    // Too many digits, too many decimals or a letter are said at once, next
    // to the box; a refusal that more typing may mend ("1.5" on the way to
    // "1.500") is only the box's tooltip until Gravar.
    if (!refusal_.isEmpty() && !mayBeUnfinished(typedText(), QLocale()))
        QToolTip::showText(mapToGlobal(QPoint(0, height())), refusal_, this);
    else if (!before.isEmpty() && QToolTip::isVisible() && QToolTip::text() == before)
        QToolTip::hideText();
    if (amount.isValid() && link_->editing())
        link_->write(amount.isEmpty() ? Value() : Value(amount.value()));
}

} // namespace fw
