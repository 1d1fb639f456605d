#include "Pagination.h"

namespace fw {

namespace {
constexpr double kFolga = 1e-6; // rounding of heights added up in millimetres
}

std::vector<Pagination::Page> Pagination::plan(const Heights& h, const std::vector<double>& details) {
    std::vector<Page> pages;
    const double bottom = h.page - h.pageFooter; // where the page footer starts
    double y = 0;
    int rowsOnPage = 0;

    auto put = [&](BandKind kind, int detail, double height) {
        pages.back().push_back({kind, detail, y, height});
        y += height;
    };
    auto startPage = [&](bool first) {
        pages.emplace_back();
        y = 0;
        rowsOnPage = 0;
        if (first && h.title > 0)
            put(BandKind::Title, -1, h.title);
        if (h.columnHeader > 0)
            put(BandKind::ColumnHeader, -1, h.columnHeader);
    };
    auto endPage = [&]() {
        if (h.pageFooter > 0)
            pages.back().push_back({BandKind::PageFooter, -1, bottom, h.pageFooter});
    };

    startPage(true);
    for (size_t i = 0; i < details.size(); ++i) {
        // A row taller than a whole page still goes on a page of its own.
        if (y + details[i] > bottom + kFolga && rowsOnPage > 0) {
            endPage();
            startPage(false);
        }
        put(BandKind::Detail, int(i), details[i]);
        ++rowsOnPage;
    }
    if (h.summary > 0) {
        if (y + h.summary > bottom + kFolga) {
            endPage();
            startPage(false);
        }
        put(BandKind::Summary, -1, h.summary);
    }
    endPage();
    return pages;
}

} // namespace fw
