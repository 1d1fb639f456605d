#pragma once

#include "BandReport.h"

class QIODevice;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace fw {

// A laid-out report put on a device: a page drawn on any painter (the
// preview), pages sent to a printer, the whole report as a PDF file.
class ReportOutput {
public:
    using Progress = BandReport::Progress;

    explicit ReportOutput(const BandReport& report) : report_(report) {}

    // Draws a page on the painter's device at that device's resolution, the
    // paper's corner at the painter's origin.
    void paintPage(QPainter& painter, int page) const;
    // Pages first to last (0-based, inclusive) on a printer already set up;
    // false when stopped by the progress (the printer's job is then aborted).
    bool print(QPrinter& printer, int first, int last, const Progress& progress = {}) const;
    // The file is written whole or not at all: false when stopped by the
    // progress, an earlier file of that name then left as it was. Throws
    // UserError when the file cannot be written.
    bool writePdf(const QString& path, const Progress& progress = {}) const;

private:
    bool writeOwnPdf(QIODevice& out, const Progress& progress) const;
    bool writePaintedPdf(QIODevice& out, const Progress& progress) const;
    bool paintPages(QPagedPaintDevice& device, QPainter& painter, int first, int last, const Progress& progress) const;

    const BandReport& report_;
};

} // namespace fw
