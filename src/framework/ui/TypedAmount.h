#pragma once

#include "framework/db/Decimal.h"

#include <QLocale>
#include <QString>

namespace fw {

// What a person typed in an amount box means for a column of so many digits
// before the point and so many after it: nothing (a null), an amount at the
// column's scale, or a refusal in words saying what the column cannot keep.
// Text is read in the locale's form: "1.500,25", "1500,25" and "1500" in
// pt_BR; a point where no group of three digits follows ("1500.25") is no
// amount, since read as a group separator it would make the amount a hundred
// times larger than meant.
class TypedAmount {
public:
    TypedAmount(const QString& text, int integerDigits, int decimals, const QLocale& locale = QLocale());

    bool isEmpty() const { return empty_; }
    bool isValid() const { return refusal_.isEmpty(); } // an amount or nothing
    Decimal value() const { return value_; }             // at the column's scale; valid and not empty only
    QString refusal() const { return refusal_; }

    // An amount of the column's shape, to show in words how one is typed: "1.500,25".
    static QString example(int integerDigits, int decimals, const QLocale& locale = QLocale());

private:
    bool empty_ = false;
    Decimal value_;
    QString refusal_;
};

} // namespace fw
