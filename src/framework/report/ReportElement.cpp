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

QString ReportElement::fieldText(Dataset& data) const {
    const Field f = data.field(field);
    if (f.isNull())
        return QString();
    if (currency && (f.type() == FieldType::Decimal || f.type() == FieldType::Integer ||
                     f.type() == FieldType::SmallInt || f.type() == FieldType::BigInt))
        return f.asDecimal().toString(QLocale(), 2);
    return f.asString();
}

QStringList ReportElement::lines(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(lineBreak);
    // Any other control character (a tab, U+001F from pasted text) is
    // printed as a space: no font draws it, and it must not move anything.
    for (QString& line : lines)
        for (QChar& c : line)
            if (c.category() == QChar::Other_Control)
                c = QLatin1Char(' ');
    return lines;
}

} // namespace fw
