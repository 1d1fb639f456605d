/*
 * Field's out-of-line members forward to the Dataset by column index, so a Field holds no value of
 * its own and reads or writes the dataset's current row.
 */
#include "Field.h"

#include "Dataset.h"

namespace fw {

const FieldDef& Field::def() const {
    return dataset_->fieldDef(index_);
}

Value Field::value() const {
    return dataset_->currentValue(index_);
}

QString Field::asString() const {
    const Value v = value();
    // The text depends on which parts are set: without a valid date it is the time alone, at
    // exactly midnight the date alone, and otherwise both, with the time always showing seconds.
    if (v.holds<CivilDateTime>()) {
        // Dates read as text in the short form of the workstation's locale.
        const CivilDateTime c = v.get<CivilDateTime>();
        const QLocale loc;
        if (!c.date.isValid())
            return loc.toString(c.time, QLocale::ShortFormat);
        if (c.time == QTime(0, 0))
            return loc.toString(c.date, QLocale::ShortFormat);
        return loc.toString(c.date, QLocale::ShortFormat) + QLatin1Char(' ') +
               loc.toString(c.time, QStringLiteral("HH:mm:ss"));
    }
    return v.toString();
}

QDateTime Field::asDateTime() const {
    const CivilDateTime c = asCivil();
    // A value without a valid date, such as null or a time alone, gives an invalid QDateTime
    // rather than a moment on some arbitrary day.
    return c.date.isValid() ? c.toQDateTime() : QDateTime();
}

void Field::setValue(const Value& v) {
    dataset_->setCurrentValue(index_, v);
}

} // namespace fw
