#pragma once

#include "SheetExport.h"

namespace fw {

class BandReport;

// A laid-out report's detail rows as a spreadsheet (XLSX or CSV by the
// file's name): a column per data field of the detail band, titled by the
// field's caption, each cell typed as its field; the values are the query's,
// never read back from the printed text.
class ReportSheetExport {
public:
    static std::vector<SheetExport::Column> columns(const BandReport& report);
    // False when stopped by the progress; cutCells, when given, tells how
    // many texts were cut to fit a cell. Throws UserError when the file
    // cannot be written.
    static bool write(const BandReport& report, const QString& path, const SheetExport::Progress& progress = {},
                      int* cutCells = nullptr);
};

} // namespace fw
