/*
 * Turns the items a laid-out report gives for each page into printed pages or a PDF file.
 * paintPage scales a painter to the layout's units and draws one page's items. paintPages walks a
 * range of pages under a progress callback that may cancel, for a printer or Qt's PDF writer.
 * writePdf uses PdfDocument when every font of the report can be embedded, otherwise Qt's writer,
 * and the target file is replaced only after a whole write.
 */
#include "ReportOutput.h"

#include "PdfDocument.h"
#include "TextFit.h"
#include "framework/ui/UserError.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <optional>

namespace fw {

namespace {
// Used by both the painter path and PdfDocument, so every output draws band lines alike.
constexpr double kLineWidth = 0.25; // width of the lines along band edges, mm
}

void ReportOutput::paintPage(QPainter& painter, int page) const {
    painter.save();
    // Device dots per millimetre divided by layout units per millimetre: at 600 dpi that is about
    // 23.6 dots per mm, shared out over the layout's units.
    const double scaleX = painter.device()->logicalDpiX() / 25.4 / TextFit::kUnitsPerMm;
    const double scaleY = painter.device()->logicalDpiY() / 25.4 / TextFit::kUnitsPerMm;
    painter.scale(scaleX, scaleY);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double u = TextFit::kUnitsPerMm;
    // Items are stored in millimetres; the scaled painter works in layout units.
    auto inUnits = [u](const QRectF& r) { return QRectF(r.x() * u, r.y() * u, r.width() * u, r.height() * u); };
    // The pen is set only when it changes: each change costs the PDF a new
    // graphics state.
    std::optional<QPen> pen;
    auto usePen = [&](const QPen& p) {
        // The optional starts empty, so the first line or text always sets the pen.
        if (!pen || *pen != p) {
            painter.setPen(p);
            pen = p;
        }
    };
    for (const PrintedItem& it : report_.pageItems(page)) {
        switch (it.kind) {
        case PrintedItem::Kind::Fill:
            painter.fillRect(inUnits(it.rect), it.color);
            break;
        case PrintedItem::Kind::Line:
            usePen(QPen(it.color, kLineWidth * u));
            painter.drawLine(QPointF(it.rect.left() * u, it.rect.top() * u), QPointF(it.rect.right() * u, it.rect.top() * u));
            break;
        case PrintedItem::Kind::Text: {
            // A default-width pen, which only gives glyphs their colour.
            usePen(QPen(it.color));
            // Glyph by glyph at its baseline, where the layout measured it,
            // each character in the face that has it.
            const double x = it.alignRight ? it.rect.right() - TextFit::widthMm(it.font, it.text) : it.rect.left();
            // The rect's top is the line's top, so the baseline lies one ascent below it.
            TextFit::draw(painter, QPointF(x * u, (it.rect.top() + TextFit::ascentMm(it.font)) * u), it.font, it.text);
            break;
        }
        }
    }
    // Without the restore, the scale would multiply on each page painted with the same painter.
    painter.restore();
}

bool ReportOutput::paintPages(QPagedPaintDevice& device, QPainter& painter, int first, int last,
                            const Progress& progress) const {
    for (int p = first; p <= last; ++p) {
        // Gets pages done and the range's count: for pages 2 to 4, calls are (0,3), (1,3), (2,3),
        // then (3,3) at the end; false stops.
        if (progress && !progress(p - first, last - first + 1))
            return false;
        // The first page is opened by QPainter::begin, so a new page comes only between pages.
        if (p > first)
            device.newPage();
        paintPage(painter, p);
    }
    if (progress)
        progress(last - first + 1, last - first + 1);
    return true;
}

bool ReportOutput::print(QPrinter& printer, int first, int last, const Progress& progress) const {
    // Full page: coordinates count from the paper's corner, as the items do, not from the
    // printable area.
    printer.setFullPage(true);
    printer.setPageLayout(report_.pageLayout());
    printer.setDocName(report_.documentName);
    QPainter painter;
    if (!painter.begin(&printer))
        throw UserError(QStringLiteral("Não foi possível imprimir!"));
    // The range is clamped to existing pages; with no pages the loop never runs and progress hears
    // (0,0).
    const bool done = paintPages(printer, painter, std::max(first, 0), std::min(last, report_.pageCount() - 1), progress);
    // A cancelled job is discarded rather than half printed.
    if (!done)
        printer.abort();
    painter.end();
    return done;
}

bool ReportOutput::writePdf(const QString& path, const Progress& progress) const {
    // Written beside the file and put in its place only when whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw UserError(QStringLiteral("Não foi possível gravar o arquivo %1!").arg(path));
    bool embeddable = true;
    // One face that cannot be embedded sends the whole report to Qt's writer.
    for (const QFont& font : report_.fonts())
        embeddable = embeddable && PdfDocument::canEmbed(font);
    const bool done = embeddable ? writeOwnPdf(file, progress) : writePaintedPdf(file, progress);
    if (!done) {
        // Cancelling leaves any earlier file at the path untouched.
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        throw UserError(QStringLiteral("Não foi possível gravar o arquivo %1!").arg(path));
    return true;
}

bool ReportOutput::writeOwnPdf(QIODevice& out, const Progress& progress) const {
    PdfDocument pdf(out, report_.paperWidth, report_.paperHeight);
    pdf.title = report_.documentName;
    pdf.creator = QCoreApplication::applicationName();
    const int total = report_.pageCount();
    for (int p = 0; p < total; ++p) {
        if (progress && !progress(p, total))
            return false;
        pdf.newPage();
        for (const PrintedItem& it : report_.pageItems(p)) {
            switch (it.kind) {
            case PrintedItem::Kind::Fill:
                pdf.fillRect(it.rect, it.color);
                break;
            case PrintedItem::Kind::Line:
                pdf.line(it.rect.topLeft(), QPointF(it.rect.right(), it.rect.top()), kLineWidth, it.color);
                break;
            case PrintedItem::Kind::Text: {
                const double x = it.alignRight ? it.rect.right() - TextFit::widthMm(it.font, it.text) : it.rect.left();
                pdf.text(QPointF(x, it.rect.top() + TextFit::ascentMm(it.font)), it.font,
                         it.font.pixelSize() / TextFit::kUnitsPerMm, it.text, it.color);
                break;
            }
            }
        }
    }
    // PdfDocument reports false when the device refused a write.
    if (!pdf.finish())
        throw UserError(QStringLiteral("Não foi possível gravar o arquivo!"));
    if (progress)
        progress(total, total);
    return true;
}

bool ReportOutput::writePaintedPdf(QIODevice& out, const Progress& progress) const {
    // For a face whose outlines cannot be embedded as they are: Qt's writer.
    QPdfWriter pdf(&out);
    pdf.setPageLayout(report_.pageLayout());
    // paintPage reads this resolution as logical dpi, so the layout keeps its millimetres.
    pdf.setResolution(600);
    pdf.setTitle(report_.documentName);
    pdf.setCreator(QCoreApplication::applicationName());
    QPainter painter;
    if (!painter.begin(&pdf))
        throw UserError(QStringLiteral("Não foi possível gravar o arquivo!"));
    const bool done = paintPages(pdf, painter, 0, report_.pageCount() - 1, progress);
    painter.end();
    return done;
}

} // namespace fw
