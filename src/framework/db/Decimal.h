#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

namespace fw {

// An exact decimal number: a 64-bit integer of units and a scale (digits after
// the point). Money never passes through floating point on its way to or from
// the database.
class Decimal {
public:
    Decimal() = default;
    Decimal(std::int64_t units, int scale) : units_(units), scale_(scale) {}
    static Decimal fromInt(std::int64_t value) { return Decimal(value, 0); }

    std::int64_t units() const { return units_; }
    int scale() const { return scale_; }

    // The same value with another scale; extra digits are rounded half away from zero.
    // Throws DbError when the result does not fit 64 bits.
    Decimal rescaled(int scale) const;
    std::int64_t truncatedToInt() const;

    // "1500.25", "-0.5": plain digits with '.' as the point (the database's and C's form).
    static std::optional<Decimal> parse(const QString& text);
    // Text typed in the locale's form: "1.500,25" or "1500,25" in pt_BR. Group
    // separators are optional, but where present they stand between groups of
    // exactly three digits of the integer part; anything else is no amount.
    static std::optional<Decimal> parse(const QString& text, const QLocale& locale);

    QString toString() const;                                       // "1500.25"
    QString toString(const QLocale& locale, int decimals) const;    // "1.500,25"
    QString toCurrencyString(const QLocale& locale, int decimals = 2) const; // "R$ 1.500,25"

    int compare(const Decimal& other) const;
    bool operator==(const Decimal& o) const { return compare(o) == 0; }
    bool operator!=(const Decimal& o) const { return compare(o) != 0; }
    bool operator<(const Decimal& o) const { return compare(o) < 0; }

private:
    std::int64_t units_ = 0;
    int scale_ = 0;
};

} // namespace fw
