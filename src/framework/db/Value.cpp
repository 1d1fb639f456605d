/*
 * Converts the variant a Value holds to text, integer, decimal, date or bytes, each visiting the
 * held alternative and throwing DbError where no reading fits, and compares two values as field
 * values.
 */
#include "Value.h"

#include "DbError.h"
#include "framework/text/Windows1252.h"

namespace fw {

namespace {
// Merges several lambdas into one callable, so std::visit picks the one whose parameter matches
// the held type.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;
} // namespace

QString Value::toString() const {
    return std::visit(
        Overloaded{[](std::monostate) { return QString(); },
                   [](std::int64_t v) { return QString::number(v); },
                   [](const QString& v) { return v; },
                   [](const Decimal& v) { return v.toString(); },
                   [](const CivilDateTime& v) {
                       // Midnight prints as the ISO date alone; any other time adds " HH:mm:ss",
                       // dropping milliseconds.
                       return v.time == QTime(0, 0) ? v.date.toString(Qt::ISODate)
                                                    : v.date.toString(Qt::ISODate) + QLatin1Char(' ') +
                                                          v.time.toString(QStringLiteral("HH:mm:ss"));
                   },
                   [](const QByteArray& v) { return QString::fromLatin1(v); },
                   [](double v) { return QString::number(v, 'g', 15); },
                   [](bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); },
                   [](const BlobId&) { return QString(); }},
        data_);
}

std::int64_t Value::toInt64() const {
    return std::visit(
        Overloaded{[](std::monostate) -> std::int64_t { return 0; },
                   [](std::int64_t v) { return v; },
                   [](const QString& v) -> std::int64_t {
                       bool ok = false;
                       // Surrounding spaces are ignored, so " 42 " gives 42, while "4.2" or an
                       // empty text throws.
                       const qlonglong n = v.trimmed().toLongLong(&ok);
                       if (!ok)
                           throw DbError(QStringLiteral("'%1' is not a valid integer value").arg(v));
                       return n;
                   },
                   [](const Decimal& v) { return v.truncatedToInt(); },
                   [](const CivilDateTime&) -> std::int64_t {
                       throw DbError(QStringLiteral("Invalid conversion of a date to an integer"));
                   },
                   [](const QByteArray& v) -> std::int64_t {
                       bool ok = false;
                       const qlonglong n = v.trimmed().toLongLong(&ok);
                       if (!ok)
                           throw DbError(QStringLiteral("'%1' is not a valid integer value")
                                             .arg(QString::fromLatin1(v)));
                       return n;
                   },
                   [](double v) { return std::int64_t(v); },
                   [](bool v) -> std::int64_t { return v ? 1 : 0; },
                   [](const BlobId&) -> std::int64_t { return 0; }},
        data_);
}

Decimal Value::toDecimal() const {
    // Only decimals, integers, text and null convert; a double, boolean, date, bytes or blob id
    // throws.
    if (holds<Decimal>())
        return get<Decimal>();
    if (holds<std::int64_t>())
        return Decimal::fromInt(get<std::int64_t>());
    if (holds<QString>()) {
        if (auto d = Decimal::parse(get<QString>()))
            return *d;
        throw DbError(QStringLiteral("'%1' is not a valid decimal value").arg(get<QString>()));
    }
    if (isNull())
        return Decimal();
    throw DbError(QStringLiteral("Invalid conversion to a decimal value"));
}

CivilDateTime Value::toDateTime() const {
    if (holds<CivilDateTime>())
        return get<CivilDateTime>();
    // Null gives an invalid date and an invalid time rather than throwing.
    if (isNull())
        return CivilDateTime{QDate(), QTime()};
    throw DbError(QStringLiteral("'%1' is not a valid date and time").arg(toString()));
}

QByteArray Value::toBytes() const {
    if (holds<QByteArray>())
        return get<QByteArray>();
    // Text as the bytes the shared database keeps: Windows-1252.
    return Windows1252::encode(toString());
}

bool sameValue(const Value& a, const Value& b) {
    // A null equals only another null, so null differs from 0 and from "".
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // Values holding the same alternative compare exactly through the variant's equality.
    if (a.data().index() == b.data().index())
        return a == b;
    const auto numeric = [](const Value& v) { return v.holds<std::int64_t>() || v.holds<Decimal>(); };
    // An integer against a decimal compares both as Decimal, e.g. 5 against a decimal 5.00.
    if (numeric(a) && numeric(b))
        return a.toDecimal() == b.toDecimal();
    // Anything else compares as text: a double 5.0 prints "5" and so equals the integer 5 or the
    // text "5".
    return a.toString() == b.toString();
}

} // namespace fw
