#include "MaskEdit.h"

#include <QHash>
#include <QProxyStyle>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace fw {

namespace {
class StarEchoStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

MaskEdit::MaskEdit(QWidget* parent) : QLineEdit(parent) {}

void MaskEdit::setEditMask(const QString& mask) {
    mask_ = mask;
    const QStringList parts = mask.split(QLatin1Char(';'));
    pattern_.clear();
    // The forms' mask characters in Qt's notation: "9" a digit that may stay
    // blank is Qt's "0", "0" a required digit is Qt's "9", "a"/"A" a letter
    // or digit (optional/required) is "n"/"N", "l"/"L" a letter is "a"/"A".
    static const QHash<QChar, QChar> qtChar = {{QLatin1Char('9'), QLatin1Char('0')}, {QLatin1Char('0'), QLatin1Char('9')},
                                              {QLatin1Char('a'), QLatin1Char('n')}, {QLatin1Char('A'), QLatin1Char('N')},
                                              {QLatin1Char('l'), QLatin1Char('a')}, {QLatin1Char('L'), QLatin1Char('A')}};
    for (QChar c : parts.value(0)) {
        if (qtChar.contains(c))
            pattern_ += qtChar.value(c);
        else
            pattern_ += QStringLiteral("\\") + c; // a separator shown as itself
    }
    keepLiterals_ = parts.value(1) == QLatin1String("1");
    const QString blank = parts.value(2, QStringLiteral("_"));
    setInputMask(pattern_ + QLatin1Char(';') + (blank.isEmpty() ? QStringLiteral(" ") : blank));
}

void MaskEdit::setPasswordEcho() {
    QString pattern = QStringLiteral("^");
    int positions = 0;
    for (int i = 0; i < pattern_.size(); ++i) {
        const QChar c = pattern_[i];
        if (c == QLatin1Char('\\')) {
            pattern += QRegularExpression::escape(QString(pattern_[++i])) + QLatin1Char('?');
        } else {
            // Qt's "0", "a" and "n" positions may stay blank, as in the mask
            // itself, so a blank inside the text is taken; "9", "A", "N" may not.
            const bool optional = c.isLower() || c == QLatin1Char('0');
            const QString blank = optional ? QStringLiteral(" ") : QString();
            if (c == QLatin1Char('0') || c == QLatin1Char('9'))
                pattern += QStringLiteral("[0-9%1]?").arg(blank);
            else if (c == QLatin1Char('a') || c == QLatin1Char('A'))
                pattern += QStringLiteral("[\\p{L}%1]?").arg(blank);
            else
                pattern += QStringLiteral("[\\p{L}\\p{N}%1]?").arg(blank);
        }
        ++positions;
    }
    setInputMask(QString());
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern + QLatin1Char('$')), this));
    setMaxLength(positions);
    // Each typed character shows as "*", as the staff's other systems show it.
    // The echo character is read from the style when the echo mode is set.
    setEchoMode(QLineEdit::Normal);
    auto* echo = new StarEchoStyle;
    echo->setParent(this);
    setStyle(echo);
    setEchoMode(QLineEdit::Password);
    password_ = true;
}

QString MaskEdit::value() const {
    if (password_) {
        QString out = text();
        while (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        return out;
    }
    // text() drops blank positions altogether and a password box displays only
    // its echo, so read the positions from the plain display.
    QString shown;
    if (echoMode() == QLineEdit::Normal) {
        shown = displayText();
    } else {
        auto* self = const_cast<MaskEdit*>(this);
        const QSignalBlocker block(self);
        const EchoMode mode = echoMode();
        self->setEchoMode(QLineEdit::Normal);
        shown = displayText();
        self->setEchoMode(mode);
    }
    const QString blankPart = inputMask().section(QLatin1Char(';'), -1);
    const QChar blank = blankPart.isEmpty() ? QLatin1Char(' ') : blankPart[0];
    QString out;
    int pos = 0;
    for (int i = 0; i < pattern_.size(); ++i, ++pos) {
        const bool literal = pattern_[i] == QLatin1Char('\\');
        if (literal)
            ++i;
        const QChar c = pos < shown.size() ? shown[pos] : blank;
        if (literal) {
            if (keepLiterals_)
                out += c;
            continue;
        }
        out += c == blank ? QLatin1Char(' ') : c;
    }
    if (!keepLiterals_) {
        while (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
    }
    return out;
}

void MaskEdit::setValue(const QString& value) {
    if (password_) {
        setText(value.left(maxLength()));
        return;
    }
    QString text;
    int v = 0;
    for (int i = 0; i < pattern_.size(); ++i) {
        if (pattern_[i] == QLatin1Char('\\')) {
            ++i;
            text += pattern_[i];
            if (keepLiterals_)
                ++v;
            continue;
        }
        text += v < value.size() ? value[v] : QLatin1Char(' ');
        ++v;
    }
    setText(text);
}

} // namespace fw
