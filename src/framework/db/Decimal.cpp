/*
 * A fixed-point number held as int64 units and a scale, worth units divided by 10 to the scale.
 * Text becomes a Decimal through parsePlain, which the locale parser feeds after turning grouped,
 * locale-pointed text into plain dotted text. A bad or overflowing text gives nullopt rather than
 * an error. rescaled is the shared step under locale formatting and comparison: scaling up throws
 * DbError with arithmetic codes on overflow, and scaling down rounds half away from zero.
 */
#include "Decimal.h"

#include "DbError.h"

#include <QStringList>
#include <ibase.h>

namespace fw {

namespace {

// Parsing accepts at most this many fraction digits, and 10^18 is the largest power of ten an
// int64 holds.
constexpr int kMaxScale = 18;

std::int64_t pow10(int n) {
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// True when a*b overflows int64; out receives the product either way.
bool mulOverflows(std::int64_t a, std::int64_t b, std::int64_t* out) {
    return __builtin_mul_overflow(a, b, out);
}

// Digits and an optional single point, optional leading sign.
std::optional<Decimal> parsePlain(QString s, QChar point) {
    s = s.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.startsWith(QLatin1Char('-'));
        s.remove(0, 1);
    }
    const QStringList parts = s.split(point);
    // Rejects a second point, and a point or sign with no digit on either side: "5." and ".5"
    // pass, "." does not.
    if (parts.size() > 2 || (parts[0].isEmpty() && (parts.size() == 1 || parts[1].isEmpty())))
        return std::nullopt;
    const QString intPart = parts[0];
    const QString fracPart = parts.size() == 2 ? parts[1] : QString();
    if (fracPart.size() > kMaxScale)
        return std::nullopt;
    std::int64_t units = 0;
    // All digits build one integer and the fraction length becomes the scale, so "-12.50" gives
    // units -1250 at scale 2. Only ASCII digits pass.
    for (QChar c : intPart + fracPart) {
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
        if (mulOverflows(units, 10, &units) || __builtin_add_overflow(units, c.digitValue(), &units))
            return std::nullopt;
    }
    return Decimal(negative ? -units : units, int(fracPart.size()));
}

} // namespace

Decimal Decimal::rescaled(int scale) const {
    if (scale == scale_)
        return *this;
    // Scaling up multiplies: 1.5 (15 at scale 1) to scale 3 gives 1500.
    if (scale > scale_) {
        std::int64_t out;
        if (mulOverflows(units_, pow10(scale - scale_), &out))
            throw DbError(QStringLiteral("Arithmetic overflow: %1 does not fit with %2 decimals")
                              .arg(toString())
                              .arg(scale),
                          {isc_arith_except, isc_numeric_out_of_range});
        return Decimal(out, scale);
    }
    // Scaling down rounds half away from zero: 125 at scale 2 to scale 1 gives q 12, r 5, and 2*5
    // >= 10, so 13. For -125 it gives -13.
    const std::int64_t div = pow10(scale_ - scale);
    std::int64_t q = units_ / div;
    const std::int64_t r = units_ % div;
    if (2 * (r < 0 ? -r : r) >= div)
        q += units_ < 0 ? -1 : 1;
    return Decimal(q, scale);
}

// Integer division cuts toward zero: -2.7 gives -2.
std::int64_t Decimal::truncatedToInt() const {
    return units_ / pow10(scale_);
}

std::optional<Decimal> Decimal::parse(const QString& text) {
    return parsePlain(text, QLatin1Char('.'));
}

std::optional<Decimal> Decimal::parse(const QString& text, const QLocale& locale) {
    QString s = text.trimmed();
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    if (!locale.negativeSign().isEmpty() && locale.negativeSign() != QLatin1String("-"))
        s.replace(locale.negativeSign(), QLatin1String("-"));
    // Group separators are allowed only in the integer part, and only between
    // groups of exactly three digits: in pt_BR "1.500,25" is an amount, while
    // "1500.25" or "1.5" are not (read as grouped, they would be a hundred or
    // a thousand times larger than meant).
    const qsizetype pointAt = s.indexOf(point);
    QString intPart = pointAt < 0 ? s : s.left(pointAt);
    const QString frac = pointAt < 0 ? QString() : s.mid(pointAt + point.size());
    // For "1.500,25" with group "." and point ",", the groups "1" and "500" pass, and the text
    // becomes "1500.25". For "1500.25", the first group "1500" is too long, so the text is
    // refused.
    if (!group.isEmpty() && frac.contains(group))
        return std::nullopt;
    if (!group.isEmpty() && intPart.contains(group)) {
        QString digits = intPart;
        if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+')))
            digits.remove(0, 1);
        const QStringList groups = digits.split(group);
        if (groups.first().isEmpty() || groups.first().size() > 3)
            return std::nullopt;
        for (int i = 1; i < groups.size(); ++i)
            if (groups[i].size() != 3)
                return std::nullopt;
        intPart.remove(group);
    }
    return parsePlain(pointAt < 0 ? intPart : intPart + QLatin1Char('.') + frac, QLatin1Char('.'));
}

QString Decimal::toString() const {
    const bool negative = units_ < 0;
    // Work on the unsigned magnitude so the smallest value prints too.
    quint64 mag = negative ? quint64(-(units_ + 1)) + 1 : quint64(units_);
    QString digits = QString::number(mag);
    if (scale_ > 0) {
        // Pads so at least one digit stands before the point: 5 at scale 3 becomes "0005", then
        // "0.005".
        if (digits.size() <= scale_)
            digits = QString(scale_ - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - scale_, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

QString Decimal::toString(const QLocale& locale, int decimals) const {
    // Rounds or pads to the wanted decimals, and throws if padding overflows.
    const Decimal d = rescaled(decimals);
    const QString plain = d.toString();
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString body = negative ? plain.mid(1) : plain;
    const qsizetype pointAt = body.indexOf(QLatin1Char('.'));
    QString intPart = pointAt < 0 ? body : body.left(pointAt);
    const QString frac = pointAt < 0 ? QString() : body.mid(pointAt + 1);
    if (!(locale.numberOptions() & QLocale::OmitGroupSeparator)) {
        // Inserts separators every three digits from the right: "1234567" becomes "1.234.567" with
        // a dot group.
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, locale.groupSeparator());
    }
    QString out = intPart;
    if (!frac.isEmpty())
        out += locale.decimalPoint() + frac;
    return negative ? locale.negativeSign() + out : out;
}

QString Decimal::toCurrencyString(const QLocale& locale, int decimals) const {
    const QString amount = toString(locale, decimals);
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    // The sign goes before the symbol; the amount's own sign prefix is cut off by its length.
    if (units_ < 0)
        return locale.negativeSign() + symbol + QLatin1Char(' ') + amount.mid(locale.negativeSign().size());
    return symbol + QLatin1Char(' ') + amount;
}

// Both sides rescale to the larger scale, so 1.5 and 1.50 compare equal; an overflow while
// rescaling throws.
int Decimal::compare(const Decimal& other) const {
    const int scale = std::max(scale_, other.scale_);
    const Decimal a = rescaled(scale), b = other.rescaled(scale);
    return a.units_ < b.units_ ? -1 : (a.units_ > b.units_ ? 1 : 0);
}

} // namespace fw
