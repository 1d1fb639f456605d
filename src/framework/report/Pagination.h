#pragma once

#include "ReportBand.h"

#include <vector>

namespace fw {

// Where the bands of a report fall on its pages, worked out from heights
// alone (millimetres): the title once at the top of the first page, the
// column header at the top of every page, the detail rows in order, a row
// that does not fit above the page footer moved to a new page (a row taller
// than a page goes on over the next pages, cut between its lines), the
// summary once after the last row, and the page footer at the bottom of
// every page.
class Pagination {
public:
    struct Heights {
        double page = 0; // between the top and bottom margins
        double title = 0;
        double columnHeader = 0;
        double summary = 0;
        double pageFooter = 0;
    };
    struct Placement {
        BandKind kind;
        int detail; // index of the detail row; -1 for other bands
        double top;
        double height;
        // For a piece of a row continued from an earlier page: how much of
        // the row the earlier pieces took.
        double offset = 0;
    };
    using Page = std::vector<Placement>;

    // A band of height 0 is left out. There is always at least one page.
    // lineStep: the height of a row's printed line; a row that must be cut is
    // cut at a whole number of them (0: anywhere).
    static std::vector<Page> plan(const Heights& heights, const std::vector<double>& details, double lineStep = 0);
};

} // namespace fw
