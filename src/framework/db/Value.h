#pragma once

#include "Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <cstdint>
#include <variant>

namespace fw {

// A civil date and time of day as the database stores it: no time zone, so
// a midnight that does not exist in local time is still held exactly.
struct CivilDateTime {
    QDate date;
    QTime time{0, 0};
    bool operator==(const CivilDateTime& o) const { return date == o.date && time == o.time; }
    bool operator!=(const CivilDateTime& o) const { return !(*this == o); }
    // Qt's form of the same value, pinned to UTC so no zone rule shifts it.
    QDateTime toQDateTime() const { return QDateTime(date, time, Qt::UTC); }
    static CivilDateTime from(const QDateTime& dt) { return {dt.date(), dt.time()}; }
};

// The identifier of a text blob not read yet: memo fields are read when a
// control shows them, not when the row is fetched.
struct BlobId {
    quint32 high = 0;
    quint32 low = 0;
    bool operator==(const BlobId& o) const { return high == o.high && low == o.low; }
};

// One field value of a row, or a parameter value.
class Value {
public:
    using Data = std::variant<std::monostate, std::int64_t, QString, Decimal, CivilDateTime,
                              QByteArray, double, bool, BlobId>;

    Value() = default;
    Value(std::int64_t v) : data_(v) {}
    Value(int v) : data_(std::int64_t(v)) {}
    Value(const QString& v) : data_(v) {}
    Value(const char* v) : data_(QString::fromUtf8(v)) {}
    Value(const Decimal& v) : data_(v) {}
    Value(const CivilDateTime& v) : data_(v) {}
    Value(const QByteArray& v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(bool v) : data_(v) {}
    Value(const BlobId& v) : data_(v) {}
    static Value fromDate(const QDate& d) { return d.isValid() ? Value(CivilDateTime{d, QTime(0, 0)}) : Value(); }
    static Value fromDateTime(const QDateTime& dt) {
        return dt.isValid() ? Value(CivilDateTime::from(dt)) : Value();
    }

    bool isNull() const { return std::holds_alternative<std::monostate>(data_); }
    const Data& data() const { return data_; }
    template <typename T> bool holds() const { return std::holds_alternative<T>(data_); }
    template <typename T> const T& get() const { return std::get<T>(data_); }

    // Conversions in the manner of a dataset field: null reads as 0 or empty.
    QString toString() const;
    std::int64_t toInt64() const;  // throws DbError for text that is not an integer
    Decimal toDecimal() const;
    CivilDateTime toDateTime() const;
    QByteArray toBytes() const;

    bool operator==(const Value& o) const { return data_ == o.data_; }
    bool operator!=(const Value& o) const { return !(data_ == o.data_); }

private:
    Data data_;
};

// Equal as field values: numbers of any kind and scale by value, nulls only to nulls.
bool sameValue(const Value& a, const Value& b);

} // namespace fw
