#include "Pagination.h"

#include <cmath>

namespace fw {

namespace {
constexpr double kFolga = 1e-6; // rounding of heights added up in millimetres
// A cut row's lines start a little below its top: room kept above the footer
// so the last line of a piece never touches it.
constexpr double kMargemDoCorte = 0.5;
}

std::vector<Pagination::Page> Pagination::plan(const Heights& h, const std::vector<double>& details, double lineStep) {
    std::vector<Page> pages;
    const double bottom = h.page - h.pageFooter; // where the page footer starts
    double y = 0;
    int rowsOnPage = 0;

    auto put = [&](BandKind kind, int detail, double height, double offset = 0) {
        pages.back().push_back({kind, detail, y, height, offset});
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
        if (y + details[i] > bottom + kFolga && rowsOnPage > 0) {
            endPage();
            startPage(false);
        }
        // A row taller than what a page holds goes on over the next pages,
        // each piece a whole number of lines, the last one ending the row.
        double left = details[i];
        double offset = 0;
        while (y + left > bottom + kFolga) {
            double piece = bottom - y - kMargemDoCorte;
            if (lineStep > 0)
                piece = std::floor(piece / lineStep + kFolga) * lineStep;
            if (piece <= kFolga)
                break; // not one line fits even a page of its own: the rest goes here as it is
            put(BandKind::Detail, int(i), piece, offset);
            offset += piece;
            left -= piece;
            endPage();
            startPage(false);
        }
        put(BandKind::Detail, int(i), left, offset);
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
