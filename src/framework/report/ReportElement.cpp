#include "ReportElement.h"

#include "framework/db/Dataset.h"

#include <QLocale>
#include <QRegularExpression>

namespace fw {

ReportElement ReportElement::label(const QString& name, const QString& caption) {
    ReportElement e(Kind::Label, name);
    e.caption = caption;
    return e;
}

ReportElement ReportElement::dataField(const QString& name, const QString& field) {
    ReportElement e(Kind::DataField, name);
    e.field = field;
    return e;
}

ReportElement ReportElement::sysData(const QString& name, SysData what) {
    ReportElement e(Kind::SysData, name);
    e.sys = what;
    return e;
}

QStringList ReportElement::fieldLines(Dataset& data) const {
    const Field f = data.field(field);
    if (f.isNull())
        return {QString()};
    QString text;
    if (currency && (f.type() == FieldType::Decimal || f.type() == FieldType::Integer ||
                     f.type() == FieldType::SmallInt || f.type() == FieldType::BigInt))
        text = f.asDecimal().toCurrencyString(QLocale(), 2);
    else
        text = f.asString();
    static const QRegularExpression quebra(QStringLiteral("\r\n|\n|\r"));
    return text.split(quebra);
}

} // namespace fw
