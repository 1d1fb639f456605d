/*
 * A named parameter that holds its value and whether it has been bound. Binding null also counts
 * as bound, so isBound() tells an explicit null apart from a value never set.
 */
#pragma once

#include "Value.h"

#include <QString>

namespace fw {

// A named statement parameter and the value bound to it.
class Param {
public:
    explicit Param(const QString& name = QString()) : name_(name) {}

    QString name() const { return name_; }
    const Value& value() const { return value_; }
    bool isBound() const { return bound_; }

    // Every setter ends here, so any of them, setNull included, marks the parameter as bound.
    void setValue(const Value& v) {
        value_ = v;
        bound_ = true;
    }
    void setInt(std::int64_t v) { setValue(Value(v)); }
    void setString(const QString& v) { setValue(Value(v)); }
    void setBytes(const QByteArray& v) { setValue(Value(v)); }
    void setDecimal(const Decimal& v) { setValue(Value(v)); }
    void setDate(const QDate& v) { setValue(Value::fromDate(v)); }
    void setDateTime(const QDateTime& v) { setValue(Value::fromDateTime(v)); }
    void setNull() { setValue(Value()); }

    QString asString() const { return value_.toString(); }
    int asInt() const { return int(value_.toInt64()); }
    // Without a valid date in the value, for instance a null, this gives an invalid QDateTime.
    QDateTime asDateTime() const {
        const CivilDateTime c = value_.toDateTime();
        return c.date.isValid() ? c.toQDateTime() : QDateTime();
    }

private:
    QString name_;
    Value value_;
    // Starts false and is set only by setValue(); nothing here sets it back to false.
    bool bound_ = false;
};

} // namespace fw
