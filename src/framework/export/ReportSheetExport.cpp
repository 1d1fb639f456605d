/*
 * Turns a report's detail columns into spreadsheet columns and feeds its detail rows, fetched one
 * by index, to SheetExport.
 */
#include "ReportSheetExport.h"

#include "framework/report/BandReport.h"

#include <algorithm>

namespace fw {

std::vector<SheetExport::Column> ReportSheetExport::columns(const BandReport& report) {
    std::vector<SheetExport::Column> columns;
    // A memo column is 60 characters wide; any other takes its field size clamped to 8..40, e.g.
    // size 3 gives 8 and 100 gives 40.
    for (const BandReport::DetailColumn& c : report.detailColumns())
        columns.push_back({c.title, c.def.type, c.def.scale,
                           c.def.type == FieldType::Memo ? 60 : std::clamp(c.def.size, 8, 40)});
    return columns;
}

bool ReportSheetExport::write(const BandReport& report, const QString& path, const SheetExport::Progress& progress,
                              int* cutCells) {
    return SheetExport::write(
        path, columns(report), report.detailCount(), [&report](int row) { return report.detailValues(row); },
        progress, cutCells);
}

} // namespace fw
