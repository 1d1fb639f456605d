#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace fw {

class Dataset;

// One printed element of a band, placed in millimetres from the band's
// top-left corner: a fixed caption, the display text of a dataset field, or
// a value the engine keeps (page number, rows printed).
class ReportElement {
public:
    enum class Kind { Label, DataField, SysData };
    enum class SysData { PageNumber, DetailCount };
    enum class Align { Left, Right, BandCenter };
    // Automatic: as wide as its text, on one line. Lines: a fixed width, one
    // printed line per stored line holding the whole words that fit.
    enum class Sizing { Automatic, Lines };

    ReportElement(Kind kind, const QString& name) : kind_(kind), name_(name) {}

    static ReportElement label(const QString& name, const QString& caption);
    static ReportElement dataField(const QString& name, const QString& field);
    static ReportElement sysData(const QString& name, SysData what);

    Kind kind() const { return kind_; }
    const QString& name() const { return name_; }

    QString caption;   // labels; for a data field, its column's title when the report is exported
    QString field;     // data fields
    SysData sys = SysData::PageNumber;

    // Left edge; the right edge for an automatic element aligned right; not
    // used by an element centred on its band.
    double x = 0;
    double top = 0;
    double width = 0; // fixed width of a Lines element
    // The room an automatic element may take (0: no limit). A wider text
    // gives way rather than print over its neighbours: it is printed
    // smaller, down to kMinPointSize, and only what still does not fit is cut.
    double room = 0;
    static constexpr double kMinPointSize = 4;
    Align align = Align::Left;
    Sizing sizing = Sizing::Automatic;
    // A decimal field printed as an amount, "12.730,60", without the
    // currency's sign: every amount of a column reads alike, and the
    // column's heading names the currency.
    bool currency = false;

    QString fontFamily = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    QColor color = Qt::black;
    QColor background; // invalid: transparent

    // The display text of the field in the dataset's current row.
    QString fieldText(Dataset& data) const;
    // A text split at its line breaks.
    static QStringList lines(const QString& text);

private:
    Kind kind_;
    QString name_;
};

} // namespace fw
