/*
 * Lays a banded report over a Dataset and renders it to a printer, to a PDF or to a spreadsheet.
 * The layout reads each dataset row once, in batches (startLayout, then layoutSome until it
 * returns true), keeping per detail row its printed texts packed into a byte array, its non-text
 * values and its height, and giving the heights to a Pagination plan. pageItems turns one page of
 * the plan into fills, lines and texts in millimetres; paintPage, writeOwnPdf and exportTo all
 * work from these stored rows and the plan, so they show nothing until the layout has run, and a
 * new layout replaces everything they use.
 */
#include "BandReport.h"

#include <QLocale>


#include "PdfDocument.h"
#include "framework/export/SheetExport.h"
#include "TextFit.h"
#include "framework/db/Dataset.h"
#include "framework/db/DbError.h"
#include "framework/ui/UserError.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>

namespace fw {

namespace {
constexpr double kLineWidth = 0.25; // width of the lines along band edges, mm
}

BandReport::BandReport(Dataset& data, QObject* parent) : QObject(parent), data_(data) {}

BandReport::~BandReport() = default;

QPageLayout BandReport::pageLayout() const {
    // The shorter side always goes as the width and the orientation carries which side is larger:
    // 297 by 210 becomes a 210 by 297 size in landscape, which the fuzzy match can take for A4.
    const QPageSize size(QSizeF(std::min(paperWidth, paperHeight), std::max(paperWidth, paperHeight)),
                            QPageSize::Millimeter, QString(), QPageSize::FuzzyOrientationMatch);
    // No margins here: the report's margins are added to every item's position, and print() asks
    // for the full page.
    return QPageLayout(size, paperWidth > paperHeight ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// One band per kind: adding a kind again replaces the existing band in its place in bands_, so the
// order of bands stays that of their first addition.
ReportBand& BandReport::addBand(BandKind kind, const QString& name, double height) {
    for (auto& b : bands_)
        if (b->kind() == kind) {
            b = std::make_unique<ReportBand>(kind, name, height);
            return *b;
        }
    bands_.push_back(std::make_unique<ReportBand>(kind, name, height));
    return *bands_.back();
}

ReportBand* BandReport::band(BandKind kind) {
    for (auto& b : bands_)
        if (b->kind() == kind)
            return b.get();
    return nullptr;
}

const ReportBand* BandReport::bandOf(BandKind kind) const {
    for (const auto& b : bands_)
        if (b->kind() == kind)
            return b.get();
    return nullptr;
}

// The first element with that name, bands searched in the order they were added.
ReportElement* BandReport::element(const QString& name) {
    for (auto& b : bands_)
        if (ReportElement* e = b->element(name))
            return e;
    return nullptr;
}

const std::vector<Pagination::Page>& BandReport::pages() const {
    static const std::vector<Pagination::Page> none;
    // Before any layout has started there is no plan, and the list is empty.
    return plan_ ? plan_->pages() : none;
}

namespace {

// Stored lines of a text: "\r\n", "\n" and "\r" each end one.
int lineCount(const QString& text) {
    // Counts breaks plus one: "a\r\nb\rc" gives 3 (the "\r" before "\n" does not count), and a
    // trailing break adds a line, so "a\n" gives 2.
    int n = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (i + 1 == text.size() || text.at(i + 1) != QLatin1Char('\n'))))
            ++n;
    }
    return n;
}

} // namespace

void BandReport::layout() {
    startLayout();
    // layoutSome returns true once the plan is finished; 1000 rows per call.
    while (!layoutSome(1000)) {
    }
}

void BandReport::startLayout() {
    rows_.clear();
    // Memory of a previous layout is released too, since rows_ holds every row of the report.
    rows_.shrink_to_fit();
    Pagination::Heights h;
    // The height left for bands between the top and bottom margins, in mm.
    h.page = paperHeight - marginTop - marginBottom;
    auto heightOf = [this](BandKind k) {
        const ReportBand* b = bandOf(k);
        return b ? b->height : 0.0;
    };
    h.title = heightOf(BandKind::Title);
    h.columnHeader = heightOf(BandKind::ColumnHeader);
    h.summary = heightOf(BandKind::Summary);
    h.pageFooter = heightOf(BandKind::PageFooter);
    // A row taller than a page is cut between the lines of its tallest field.
    double lineStep = 0;
    // lineStep stays 0 when no detail element is sized by lines.
    if (const ReportBand* detail = bandOf(BandKind::Detail))
        for (const ReportElement& e : detail->elements())
            if (e.sizing == ReportElement::Sizing::Lines)
                lineStep = std::max(lineStep, TextFit::lineHeightMm(TextFit::font(e.fontFamily, e.pointSize, e.bold)));
    // Replacing the plan discards the pages of any earlier layout.
    plan_.emplace(h, lineStep);
    detailFields_.clear();
    // One FieldDef per data field of the detail band, in element order, the same order as the
    // texts packed per row and the columns of exportTo; a field the dataset lacks keeps only its
    // name.
    if (const ReportBand* detail = bandOf(BandKind::Detail); detail && data_.isActive())
        for (const ReportElement& e : detail->elements())
            if (e.kind() == ReportElement::Kind::DataField) {
                const int i = data_.fieldIndex(e.field);
                detailFields_.push_back(i >= 0 ? data_.fieldDef(i) : FieldDef{e.field});
            }
    if (bandOf(BandKind::Detail) && data_.isActive()) {
        // Each row is read once; the dataset need not keep what was read.
        data_.setUnidirectional(true);
        data_.first();
    }
}

bool BandReport::layoutSome(int rows) {
    // Starts a layout on first use, so callers may go straight to layoutSome.
    if (!plan_)
        startLayout();
    if (plan_->finished())
        return true;
    ReportBand* detail = band(BandKind::Detail);
    if (detail && data_.isActive()) {
        // Indexed like the band's elements; 0 for an element not sized by lines, which therefore
        // never makes the row taller.
        std::vector<double> lineHeights;
        for (const ReportElement& e : detail->elements())
            lineHeights.push_back(e.sizing == ReportElement::Sizing::Lines
                                      ? TextFit::lineHeightMm(TextFit::font(e.fontFamily, e.pointSize, e.bold))
                                      : 0.0);
        // Only the fields that are not text keep their values.
        size_t valueFields = 0;
        for (const FieldDef& def : detailFields_)
            valueFields += def.type != FieldType::String && def.type != FieldType::Memo ? 1 : 0;
        // The dataset's cursor is the only place the position is kept between calls, so the
        // dataset must not move between them.
        for (int n = 0; n < rows && !data_.eof(); ++n) {
            // Runs before the row is read, so a change it makes to the band, such as its colour,
            // applies to this row.
            if (detail->beforePrint)
                detail->beforePrint(*detail);
            DetailRow row;
            row.color = detail->color;
            row.values.reserve(valueFields);
            double grows = 0;
            for (size_t i = 0; i < detail->elements().size(); ++i) {
                const ReportElement& e = detail->elements()[i];
                if (e.kind() != ReportElement::Kind::DataField)
                    continue;
                const QString text = e.fieldText(data_);
                const QByteArray utf8 = text.toUtf8();
                // Each text is stored as its UTF-8 length in four bytes, low byte first, then the
                // bytes: "Olá" is 4 UTF-8 bytes, so it becomes 04 00 00 00 and then those 4 bytes;
                // textsOf reads this back.
                const quint32 size = quint32(utf8.size());
                for (int b = 0; b < 4; ++b)
                    row.texts.append(char(quint8(size >> (8 * b))));
                row.texts.append(utf8);
                const Field f = data_.field(e.field);
                // Non-text values are kept in element order; exportTo hands them out in that order
                // to the non-text columns.
                if (f.type() != FieldType::String && f.type() != FieldType::Memo)
                    row.values.push_back(f.value());
                // The row grows by its tallest extra text: a 3-line text at 4 mm per line adds 8
                // mm.
                grows = std::max(grows, (lineCount(text) - 1) * lineHeights[i]);
            }
            // Drops spare capacity, since every row stays in memory until the next layout.
            row.texts.squeeze();
            row.height = detail->height + grows;
            plan_->addDetail(row.height);
            rows_.push_back(std::move(row));
            data_.next();
        }
        // More rows remain: the plan is finished only after the last one. With no detail band or
        // an inactive dataset, the first call finishes a plan without detail rows.
        if (!data_.eof())
            return false;
    }
    plan_->finish();
    return true;
}

std::vector<QStringList> BandReport::detailLines(const DetailRow& row, const ReportBand& band) const {
    // One entry per element of the band, at the same index; elements that are not data fields get
    // an empty list.
    std::vector<QStringList> lines;
    const QStringList texts = textsOf(row);
    qsizetype next = 0;
    for (const ReportElement& e : band.elements()) {
        if (e.kind() != ReportElement::Kind::DataField) {
            lines.emplace_back();
            continue;
        }
        // The stored texts are taken in order, one per data field element.
        QStringList l = ReportElement::lines(next < texts.size() ? texts.at(next) : QString());
        ++next;
        if (e.sizing == ReportElement::Sizing::Lines) {
            const QFont f = TextFit::font(e.fontFamily, e.pointSize, e.bold);
            for (QString& line : l)
                line = TextFit::fitLine(f, line, e.width);
        } else {
            // An element not sized by lines prints its text on a single line, breaks turned into
            // spaces.
            l = QStringList{l.join(QLatin1Char(' '))};
        }
        lines.push_back(std::move(l));
    }
    return lines;
}

void BandReport::addElementItems(std::vector<PrintedItem>& items, const ReportBand& band, const ReportElement& e,
                                 const QStringList& lines, double bandTop, int page) const {
    QStringList text = lines;
    switch (e.kind()) {
    case ReportElement::Kind::Label:
        text = QStringList{e.caption};
        break;
    case ReportElement::Kind::SysData:
        // Page numbers count from 1; any other system datum prints the number of detail rows.
        text = QStringList{QString::number(e.sys == ReportElement::SysData::PageNumber ? page + 1 : detailCount())};
        break;
    case ReportElement::Kind::DataField:
        break;
    }
    // Nothing to print, as for a data field outside a detail row, which pageItems passes no lines.
    if (text.isEmpty())
        return;
    QFont f = TextFit::font(e.fontFamily, e.pointSize, e.bold);
    const double lh = TextFit::lineHeightMm(f);
    const bool fixedWidth = e.sizing == ReportElement::Sizing::Lines;
    auto widest = [&text](const QFont& font) {
        double w = 0;
        for (const QString& t : text)
            w = std::max(w, TextFit::widthMm(font, t));
        return w;
    };
    // An element sized by lines keeps its set width; any other is as wide as its widest line.
    double width = fixedWidth ? e.width : widest(f);
    if (!fixedWidth && e.room > 0 && width > e.room) {
        // Gives way to its neighbours: smaller, then cut to its room.
        for (double p = e.pointSize - 0.5; p >= ReportElement::kMinPointSize && width > e.room; p -= 0.5) {
            f = TextFit::font(e.fontFamily, p, e.bold);
            width = widest(f);
        }
        if (width > e.room) {
            for (QString& t : text)
                t = TextFit::fitLine(f, t, e.room);
            width = std::min(widest(f), e.room);
        }
    }
    // For a right-aligned element not sized by lines, x is its right edge; one sized by lines
    // keeps x as its left edge and aligns each line inside its width. BandCenter ignores x.
    double left = marginLeft + e.x;
    if (!fixedWidth && e.align == ReportElement::Align::Right)
        left = marginLeft + e.x - width;
    else if (e.align == ReportElement::Align::BandCenter)
        left = marginLeft + (bandWidth() - width) / 2;
    const double top = bandTop + e.top;

    if (e.background.isValid()) {
        PrintedItem fill;
        fill.kind = PrintedItem::Kind::Fill;
        // One fill behind all of the element's lines.
        fill.rect = QRectF(left, top, width, lh * double(text.size()));
        fill.color = e.background;
        fill.band = band.name();
        fill.element = e.name();
        items.push_back(fill);
    }
    for (int i = 0; i < text.size(); ++i) {
        PrintedItem t;
        t.kind = PrintedItem::Kind::Text;
        // Each line is an item of its own, one line height below the last.
        t.rect = QRectF(left, top + i * lh, width, lh);
        t.color = e.color;
        t.text = text.at(i);
        t.font = f;
        t.alignRight = e.align == ReportElement::Align::Right;
        t.band = band.name();
        t.element = e.name();
        items.push_back(t);
    }
}

std::vector<PrintedItem> BandReport::pageItems(int page) const {
    std::vector<PrintedItem> items;
    if (page < 0 || page >= pageCount())
        return items;
    for (const Pagination::Placement& p : plan_->pages()[size_t(page)]) {
        const ReportBand* b = bandOf(p.kind);
        if (!b)
            continue;
        // Placements are measured from the top of the printable area.
        const double top = marginTop + p.top;
        const QRectF area(marginLeft, top, bandWidth(), p.height);
        const size_t before = items.size();
        // A negative detail index marks a band other than a detail row.
        const DetailRow* row = p.detail >= 0 ? &rows_[size_t(p.detail)] : nullptr;
        // A detail row keeps the colour its band had when the row was laid out (after
        // beforePrint); other bands use their colour now.
        const QColor color = row ? row->color : b->color;
        if (color.isValid()) {
            PrintedItem fill;
            fill.kind = PrintedItem::Kind::Fill;
            fill.rect = area;
            fill.color = color;
            fill.band = b->name();
            items.push_back(fill);
        }
        auto line = [&](double y) {
            PrintedItem l;
            l.kind = PrintedItem::Kind::Line;
            l.rect = QRectF(area.left(), y, area.width(), 0);
            l.color = Qt::black;
            l.band = b->name();
            items.push_back(l);
        };
        if (b->lineTop)
            line(area.top());
        if (b->lineBottom)
            line(area.bottom());
        const std::vector<QStringList> lines = row ? detailLines(*row, *b) : std::vector<QStringList>();
        for (size_t i = 0; i < b->elements().size(); ++i)
            addElementItems(items, *b, b->elements()[i], row ? lines[i] : QStringList(), top - p.offset, page);
        if (row && (p.offset > 0 || p.height < row->height - 1e-6)) {
            // A piece of a row cut over pages: only the lines that start in it.
            const auto outside = [&area](const PrintedItem& it) {
                // Only element items go; the band's fill and lines carry no element name. An item
                // that starts inside the piece but runs past its bottom stays.
                return it.kind != PrintedItem::Kind::Line && !it.element.isEmpty() &&
                       (it.rect.top() < area.top() - 1e-6 || it.rect.top() >= area.bottom() - 1e-6);
            };
            // Only among the items of this placement, which start at before.
            items.erase(std::remove_if(items.begin() + long(before), items.end(), outside), items.end());
        }
    }
    return items;
}

void BandReport::paintPage(QPainter& painter, int page) const {
    painter.save();
    // Device dots per mm divided by TextFit units per mm, so that one painter unit is one TextFit
    // unit on any device.
    const double scaleX = painter.device()->logicalDpiX() / 25.4 / TextFit::kUnitsPerMm;
    const double scaleY = painter.device()->logicalDpiY() / 25.4 / TextFit::kUnitsPerMm;
    painter.scale(scaleX, scaleY);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double u = TextFit::kUnitsPerMm;
    auto inUnits = [u](const QRectF& r) { return QRectF(r.x() * u, r.y() * u, r.width() * u, r.height() * u); };
    // Font and pen are set only when they change: each change costs the PDF
    // a new graphics state.
    std::optional<QFont> font;
    std::optional<QPen> pen;
    auto usePen = [&](const QPen& p) {
        if (!pen || *pen != p) {
            painter.setPen(p);
            pen = p;
        }
    };
    for (const PrintedItem& it : pageItems(page)) {
        switch (it.kind) {
        case PrintedItem::Kind::Fill:
            painter.fillRect(inUnits(it.rect), it.color);
            break;
        case PrintedItem::Kind::Line:
            // The pen width is in painter units, hence the kLineWidth millimetres times u.
            usePen(QPen(it.color, kLineWidth * u));
            painter.drawLine(QPointF(it.rect.left() * u, it.rect.top() * u), QPointF(it.rect.right() * u, it.rect.top() * u));
            break;
        case PrintedItem::Kind::Text: {
            if (!font || *font != it.font) {
                painter.setFont(it.font);
                font = it.font;
            }
            usePen(QPen(it.color));
            // Drawn at its baseline, where the layout measured it: the
            // rectangle-and-flags form would lay every item out again.
            const double x = it.alignRight ? it.rect.right() - TextFit::widthMm(it.font, it.text) : it.rect.left();
            TextFit::draw(painter, QPointF(x * u, (it.rect.top() + TextFit::ascentMm(it.font)) * u), it.font, it.text);
            break;
        }
        }
    }
    painter.restore();
}

bool BandReport::paintPages(QPagedPaintDevice& device, QPainter& painter, int first, int last,
                            const Progress& progress) const {
    // progress gets the pages done and the number in the range; false stops before that page is
    // painted. The final call reports the range complete.
    for (int p = first; p <= last; ++p) {
        if (progress && !progress(p - first, last - first + 1))
            return false;
        // Every page but the first needs a new page, since the device opens with one.
        if (p > first)
            device.newPage();
        paintPage(painter, p);
    }
    if (progress)
        progress(last - first + 1, last - first + 1);
    return true;
}

bool BandReport::print(QPrinter& printer, int first, int last, const Progress& progress) const {
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout());
    printer.setDocName(documentName);
    QPainter painter;
    if (!painter.begin(&printer))
        throw UserError(QStringLiteral("Não foi possível imprimir!"));
    // The range is clamped to existing pages; with none, nothing is painted and progress reports 0
    // of 0.
    const bool done = paintPages(printer, painter, std::max(first, 0), std::min(last, pageCount() - 1), progress);
    if (!done)
        printer.abort();
    painter.end();
    return done;
}

bool BandReport::writePdf(const QString& path, const Progress& progress) const {
    // Written beside the file and put in its place only when whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw UserError(QStringLiteral("Não foi possível gravar o arquivo %1!").arg(path));
    bool embeddable = true;
    // The own writer is used only when every element's font can be embedded; one that cannot sends
    // the whole document to Qt's writer.
    for (const auto& b : bands_)
        for (const ReportElement& e : b->elements())
            embeddable = embeddable && PdfDocument::canEmbed(TextFit::font(e.fontFamily, e.pointSize, e.bold));
    const bool done = embeddable ? writeOwnPdf(file, progress) : writePaintedPdf(file, progress);
    if (!done) {
        // Discards the partial file, leaving any file already at path as it was.
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        throw UserError(QStringLiteral("Não foi possível gravar o arquivo %1!").arg(path));
    return true;
}

QStringList BandReport::textsOf(const DetailRow& row) {
    QStringList texts;
    // Stops when fewer than the four length bytes remain.
    for (qsizetype at = 0; at + qsizetype(sizeof(quint32)) <= row.texts.size();) {
        quint32 size = 0;
        for (int b = 3; b >= 0; --b)
            size = size << 8 | quint8(row.texts.at(at + b)); // little-endian, as written
        at += qsizetype(sizeof size);
        texts << QString::fromUtf8(row.texts.constData() + at, qsizetype(size));
        at += qsizetype(size);
    }
    return texts;
}

// Needs the layout to have run on an active dataset, which filled detailFields_ with one entry per
// data field of the detail band in this same order. Memo columns open 60 characters wide, others
// at their field size held between 8 and 40.
bool BandReport::exportTo(const QString& path, const Progress& progress, int* cutCells) const {
    std::vector<SheetExport::Column> columns;
    const ReportBand* detail = bandOf(BandKind::Detail);
    if (detail)
        for (const ReportElement& e : detail->elements())
            if (e.kind() == ReportElement::Kind::DataField) {
                const FieldDef& def = detailFields_.at(columns.size());
                columns.push_back({e.caption.isEmpty() ? e.field : e.caption, def.type, def.scale,
                                   def.type == FieldType::Memo ? 60 : std::clamp(def.size, 8, 40)});
            }
    return SheetExport::write(
        path, columns, detailCount(),
        [&](int r) {
            const DetailRow& row = rows_[size_t(r)];
            const QStringList texts = textsOf(row);
            std::vector<Value> cells;
            size_t next = 0;
            for (size_t c = 0; c < columns.size(); ++c) {
                // A text goes as it was printed; anything else as its value.
                const bool isText = detailFields_[c].type == FieldType::String || detailFields_[c].type == FieldType::Memo;
                // Every data field stored a text, so text c belongs to column c; an empty one
                // becomes an empty cell.
                const QString text = texts.value(qsizetype(c));
                if (isText)
                    cells.push_back(text.isEmpty() ? Value() : Value(text));
                else
                    cells.push_back(next < row.values.size() ? row.values[next++] : Value());
            }
            return cells;
        },
        progress, cutCells);
}

// Writes the page items straight to PdfDocument in millimetres; font sizes go from TextFit units
// to mm.
bool BandReport::writeOwnPdf(QIODevice& out, const Progress& progress) const {
    PdfDocument pdf(out, paperWidth, paperHeight);
    pdf.title = documentName;
    pdf.creator = QCoreApplication::applicationName();
    const int total = pageCount();
    for (int p = 0; p < total; ++p) {
        if (progress && !progress(p, total))
            return false;
        pdf.newPage();
        for (const PrintedItem& it : pageItems(p)) {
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
    // Thrown before writePdf commits, so the file at the path is left as it was.
    if (!pdf.finish())
        throw UserError(QStringLiteral("Não foi possível gravar o arquivo!"));
    if (progress)
        progress(total, total);
    return true;
}

bool BandReport::writePaintedPdf(QIODevice& out, const Progress& progress) const {
    // For a face whose outlines cannot be embedded as they are: Qt's writer.
    QPdfWriter pdf(&out);
    pdf.setPageLayout(pageLayout());
    // paintPage scales from the device's resolution, so the drawing stays in millimetres whatever
    // this is set to.
    pdf.setResolution(600);
    pdf.setTitle(documentName);
    pdf.setCreator(QCoreApplication::applicationName());
    QPainter painter;
    if (!painter.begin(&pdf))
        throw UserError(QStringLiteral("Não foi possível gravar o arquivo!"));
    const bool done = paintPages(pdf, painter, 0, pageCount() - 1, progress);
    painter.end();
    return done;
}

} // namespace fw
