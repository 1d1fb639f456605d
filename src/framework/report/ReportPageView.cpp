/*
 * Shows one page of a report at a zoom: the widget's fixed size is the paper's size in millimetres
 * turned into screen pixels and multiplied by the zoom, and painting is left to ReportOutput on a
 * painter scaled by that zoom.
 */
#include "ReportPageView.h"

#include "BandReport.h"
#include "ReportOutput.h"

#include <QPainter>

namespace fw {

ReportPageView::ReportPageView(const BandReport& report, QWidget* parent) : QWidget(parent), report_(report) {
    // paintEvent fills its whole rectangle with white first, so Qt need not erase the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(sizeHint());
}

void ReportPageView::setPage(int page) {
    page_ = page;
    update();
}

void ReportPageView::setZoom(double zoom) {
    zoom_ = zoom;
    setFixedSize(sizeHint());
    update();
}

QSize ReportPageView::sizeHint() const {
    // An A4 width of 210 mm at 96 dpi and zoom 1.0 gives 210 / 25.4 × 96 ≈ 793.7, truncated to 793
    // pixels.
    return QSize(int(report_.paperWidth / 25.4 * logicalDpiX() * zoom_),
                 int(report_.paperHeight / 25.4 * logicalDpiY() * zoom_));
}

void ReportPageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    // paintPage draws at the device's own resolution, so this scale is what makes the page appear
    // at the zoom.
    painter.scale(zoom_, zoom_);
    ReportOutput(report_).paintPage(painter, page_);
}

} // namespace fw
