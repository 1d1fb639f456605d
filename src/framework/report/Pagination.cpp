#include "Pagination.h"

#include <cmath>

namespace fw {

namespace {
constexpr double kSlack = 1e-6; // rounding of heights added up in millimetres
// A cut row's lines start a little below its top: room kept above the footer
// so the last line of a piece never touches it.
constexpr double kCutMargin = 0.5;
}

Pagination::Pagination(const Heights& heights, double lineStep)
    : h_(heights), lineStep_(lineStep), bottom_(heights.page - heights.pageFooter) {
    startPage(true);
}

void Pagination::put(BandKind kind, int detail, double height, double offset) {
    pages_.back().push_back({kind, detail, y_, height, offset});
    y_ += height;
}

void Pagination::startPage(bool first) {
    pages_.emplace_back();
    y_ = 0;
    rowsOnPage_ = 0;
    if (first && h_.title > 0)
        put(BandKind::Title, -1, h_.title);
    if (h_.columnHeader > 0)
        put(BandKind::ColumnHeader, -1, h_.columnHeader);
}

void Pagination::endPage() {
    if (h_.pageFooter > 0)
        pages_.back().push_back({BandKind::PageFooter, -1, bottom_, h_.pageFooter});
}

void Pagination::addDetail(double height) {
    const int row = rows_++;
    if (y_ + height > bottom_ + kSlack && rowsOnPage_ > 0) {
        endPage();
        startPage(false);
    }
    // A row taller than what a page holds goes on over the next pages, each
    // piece a whole number of lines, the last one ending the row.
    double left = height;
    double offset = 0;
    while (y_ + left > bottom_ + kSlack) {
        double piece = bottom_ - y_ - kCutMargin;
        if (lineStep_ > 0)
            piece = std::floor(piece / lineStep_ + kSlack) * lineStep_;
        if (piece <= kSlack)
            break; // not one line fits even a page of its own: the rest goes here as it is
        put(BandKind::Detail, row, piece, offset);
        offset += piece;
        left -= piece;
        endPage();
        startPage(false);
    }
    put(BandKind::Detail, row, left, offset);
    ++rowsOnPage_;
}

void Pagination::finish() {
    if (finished_)
        return;
    if (h_.summary > 0) {
        if (y_ + h_.summary > bottom_ + kSlack) {
            endPage();
            startPage(false);
        }
        put(BandKind::Summary, -1, h_.summary);
    }
    endPage();
    finished_ = true;
}

std::vector<Pagination::Page> Pagination::plan(const Heights& heights, const std::vector<double>& details,
                                               double lineStep) {
    Pagination p(heights, lineStep);
    for (double d : details)
        p.addDetail(d);
    p.finish();
    return p.pages_;
}

} // namespace fw
