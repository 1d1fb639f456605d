#pragma once

#include "ReportElement.h"

#include <QColor>
#include <QString>
#include <functional>
#include <vector>

namespace fw {

enum class BandKind { Title, ColumnHeader, Detail, Summary, PageFooter };

// A horizontal strip of the report, as wide as the page between its margins:
// its height in millimetres (the least height of a detail band, which grows
// to fit its fields), its colour, the lines along its edges and its elements.
class ReportBand {
public:
    ReportBand(BandKind kind, const QString& name, double heightMm) : height(heightMm), kind_(kind), name_(name) {}

    BandKind kind() const { return kind_; }
    const QString& name() const { return name_; }

    double height;
    QColor color = Qt::white;
    bool lineTop = false;
    bool lineBottom = false;

    // Run just before each printing of the band; it may change the band (its colour).
    std::function<void(ReportBand&)> beforePrint;

    ReportElement& add(const ReportElement& element);
    std::vector<ReportElement>& elements() { return elements_; }
    const std::vector<ReportElement>& elements() const { return elements_; }
    ReportElement* element(const QString& name);

private:
    BandKind kind_;
    QString name_;
    std::vector<ReportElement> elements_;
};

} // namespace fw
