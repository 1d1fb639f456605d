#pragma once

#include "Value.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace fw {

enum class FieldType { SmallInt, Integer, BigInt, String, Memo, Blob, Date, Time, DateTime, Decimal, Double, Bytes, Boolean };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;   // characters of a text field, bytes of a byte field
    int scale = 0;  // digits after the point of a decimal field
    // Digits in all of a decimal field as its column was declared (NUMERIC(15,2):
    // 15); for an expression, the most its storage holds (4, 9 or 18).
    int precision = 0;
    bool required = false;
};

class Dataset;

// The value of one column in the current row of a dataset. Reading a null
// gives 0, the empty text or an invalid date; writing needs the dataset in
// edit or insert state.
class Field {
public:
    Field(Dataset* dataset, int index) : dataset_(dataset), index_(index) {}

    const FieldDef& def() const;
    QString name() const { return def().name; }
    FieldType type() const { return def().type; }
    int index() const { return index_; }

    Value value() const;
    bool isNull() const { return value().isNull(); }
    QString asString() const;
    int asInt() const { return int(value().toInt64()); }
    std::int64_t asInt64() const { return value().toInt64(); }
    Decimal asDecimal() const { return value().toDecimal(); }
    CivilDateTime asCivil() const { return value().toDateTime(); }
    QDateTime asDateTime() const;
    QDate asDate() const { return asCivil().date; }
    QByteArray asBytes() const { return value().toBytes(); }

    // Text longer than a text field is cut to the field's width.
    void setValue(const Value& v);
    void setString(const QString& v) { setValue(Value(v)); }
    void setInt(std::int64_t v) { setValue(Value(v)); }
    void setDecimal(const Decimal& v) { setValue(Value(v)); }
    void setDateTime(const QDateTime& v) { setValue(Value::fromDateTime(v)); }
    void setDate(const QDate& v) { setValue(Value::fromDate(v)); }
    void setBytes(const QByteArray& v) { setValue(Value(v)); }
    void setNull() { setValue(Value()); }

private:
    Dataset* dataset_;
    int index_;
};

} // namespace fw
