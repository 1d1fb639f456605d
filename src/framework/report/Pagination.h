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
//
// Rows are added one at a time, so the pages before the one being filled can
// be shown while later rows are still being read.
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

    // lineStep: the height of a row's printed line; a row that must be cut is
    // cut at a whole number of them (0: anywhere).
    Pagination(const Heights& heights, double lineStep = 0);

    void addDetail(double height);
    // Places the summary and closes the last page; no row can follow.
    void finish();
    bool finished() const { return finished_; }
    const std::vector<Page>& pages() const { return pages_; }
    // Pages no later row can change: all of them once finished, else all but
    // the one being filled.
    int completePages() const { return finished_ ? int(pages_.size()) : int(pages_.size()) - 1; }

    // A band of height 0 is left out. There is always at least one page.
    static std::vector<Page> plan(const Heights& heights, const std::vector<double>& details, double lineStep = 0);

private:
    void put(BandKind kind, int detail, double height, double offset = 0);
    void startPage(bool first);
    void endPage();

    Heights h_;
    double lineStep_;
    double bottom_; // where the page footer starts
    double y_ = 0;
    int rowsOnPage_ = 0;
    int rows_ = 0;
    bool finished_ = false;
    std::vector<Page> pages_;
};

} // namespace fw
