#include "BandReport.h"

#include <QLocale>

#include <QFontMetricsF>

#include "TextFit.h"
#include "framework/db/Dataset.h"
#include "framework/db/DbError.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

namespace fw {

namespace {
constexpr double kLinha = 0.25; // width of the lines along band edges, mm
}

BandReport::BandReport(Dataset& data, QObject* parent) : QObject(parent), data_(data) {}

BandReport::~BandReport() = default;

QPageLayout BandReport::pageLayout() const {
    const QPageSize tamanho(QSizeF(std::min(paperWidth, paperHeight), std::max(paperWidth, paperHeight)),
                            QPageSize::Millimeter, QString(), QPageSize::FuzzyOrientationMatch);
    return QPageLayout(tamanho, paperWidth > paperHeight ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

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

ReportElement* BandReport::element(const QString& name) {
    for (auto& b : bands_)
        if (ReportElement* e = b->element(name))
            return e;
    return nullptr;
}

void BandReport::layout() {
    rows_.clear();
    ReportBand* detalhe = band(BandKind::Detail);
    if (detalhe && data_.isActive()) {
        for (data_.first(); !data_.eof(); data_.next()) {
            if (detalhe->beforePrint)
                detalhe->beforePrint(*detalhe);
            DetailRow row;
            row.color = detalhe->color;
            double cresce = 0;
            for (const ReportElement& e : detalhe->elements()) {
                QStringList linhas;
                if (e.kind() == ReportElement::Kind::DataField) {
                    linhas = e.fieldLines(data_);
                    if (e.sizing == ReportElement::Sizing::Lines) {
                        const QFont f = TextFit::font(e.fontFamily, e.pointSize, e.bold);
                        for (QString& l : linhas)
                            l = TextFit::fitLine(f, l, e.width);
                        cresce = std::max(cresce, (linhas.size() - 1) * TextFit::lineHeightMm(f));
                    } else {
                        linhas = QStringList{linhas.join(QLatin1Char(' '))};
                    }
                }
                row.lines.push_back(linhas);
            }
            row.height = detalhe->height + cresce;
            rows_.push_back(std::move(row));
        }
    }

    Pagination::Heights h;
    h.page = paperHeight - marginTop - marginBottom;
    auto altura = [this](BandKind k) {
        const ReportBand* b = bandOf(k);
        return b ? b->height : 0.0;
    };
    h.title = altura(BandKind::Title);
    h.columnHeader = altura(BandKind::ColumnHeader);
    h.summary = altura(BandKind::Summary);
    h.pageFooter = altura(BandKind::PageFooter);
    std::vector<double> alturas;
    alturas.reserve(rows_.size());
    for (const DetailRow& r : rows_)
        alturas.push_back(r.height);
    // A row taller than a page is cut between the lines of its tallest field.
    double passo = 0;
    if (detalhe)
        for (const ReportElement& e : detalhe->elements())
            if (e.sizing == ReportElement::Sizing::Lines)
                passo = std::max(passo, TextFit::lineHeightMm(TextFit::font(e.fontFamily, e.pointSize, e.bold)));
    pages_ = Pagination::plan(h, alturas, passo);
    laidOut_ = true;
}

void BandReport::addElementItems(std::vector<PrintedItem>& items, const ReportBand& band, const ReportElement& e,
                                 const QStringList& lines, double bandTop, int page) const {
    QStringList texto = lines;
    switch (e.kind()) {
    case ReportElement::Kind::Label:
        texto = QStringList{e.caption};
        break;
    case ReportElement::Kind::SysData:
        texto = QStringList{QString::number(e.sys == ReportElement::SysData::PageNumber ? page + 1 : detailCount())};
        break;
    case ReportElement::Kind::DataField:
        break;
    }
    if (texto.isEmpty())
        return;
    QFont f = TextFit::font(e.fontFamily, e.pointSize, e.bold);
    const double lh = TextFit::lineHeightMm(f);
    const bool fixo = e.sizing == ReportElement::Sizing::Lines;
    auto maisLarga = [&texto](const QFont& fonte) {
        double l = 0;
        for (const QString& t : texto)
            l = std::max(l, TextFit::widthMm(fonte, t));
        return l;
    };
    double largura = fixo ? e.width : maisLarga(f);
    if (!fixo && e.room > 0 && largura > e.room && e.currency) {
        const QString simbolo = QLocale().currencySymbol(QLocale::CurrencySymbol) + QLatin1Char(' ');
        for (QString& t : texto)
            t.remove(simbolo);
        largura = maisLarga(f);
    }
    if (!fixo && e.room > 0 && largura > e.room) {
        // Gives way to its neighbours: smaller, then cut to its room.
        for (double p = e.pointSize - 0.5; p >= ReportElement::kMinPointSize && largura > e.room; p -= 0.5) {
            f = TextFit::font(e.fontFamily, p, e.bold);
            largura = maisLarga(f);
        }
        if (largura > e.room) {
            for (QString& t : texto)
                t = TextFit::fitLine(f, t, e.room);
            largura = std::min(maisLarga(f), e.room);
        }
    }
    double esquerda = marginLeft + e.x;
    if (!fixo && e.align == ReportElement::Align::Right)
        esquerda = marginLeft + e.x - largura;
    else if (e.align == ReportElement::Align::BandCenter)
        esquerda = marginLeft + (bandWidth() - largura) / 2;
    const double topo = bandTop + e.top;

    if (e.background.isValid()) {
        PrintedItem fundo;
        fundo.kind = PrintedItem::Kind::Fill;
        fundo.rect = QRectF(esquerda, topo, largura, lh * texto.size());
        fundo.color = e.background;
        fundo.band = band.name();
        fundo.element = e.name();
        items.push_back(fundo);
    }
    for (int i = 0; i < texto.size(); ++i) {
        PrintedItem t;
        t.kind = PrintedItem::Kind::Text;
        t.rect = QRectF(esquerda, topo + i * lh, largura, lh);
        t.color = e.color;
        t.text = texto.at(i);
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
    for (const Pagination::Placement& p : pages_[size_t(page)]) {
        const ReportBand* b = bandOf(p.kind);
        if (!b)
            continue;
        const double topo = marginTop + p.top;
        const QRectF area(marginLeft, topo, bandWidth(), p.height);
        const size_t antes = items.size();
        const DetailRow* row = p.detail >= 0 ? &rows_[size_t(p.detail)] : nullptr;
        const QColor cor = row ? row->color : b->color;
        if (cor.isValid()) {
            PrintedItem fundo;
            fundo.kind = PrintedItem::Kind::Fill;
            fundo.rect = area;
            fundo.color = cor;
            fundo.band = b->name();
            items.push_back(fundo);
        }
        auto linha = [&](double y) {
            PrintedItem l;
            l.kind = PrintedItem::Kind::Line;
            l.rect = QRectF(area.left(), y, area.width(), 0);
            l.color = Qt::black;
            l.band = b->name();
            items.push_back(l);
        };
        if (b->lineTop)
            linha(area.top());
        if (b->lineBottom)
            linha(area.bottom());
        for (size_t i = 0; i < b->elements().size(); ++i)
            addElementItems(items, *b, b->elements()[i], row ? row->lines[i] : QStringList(), topo - p.offset, page);
        if (row && (p.offset > 0 || p.height < row->height - 1e-6)) {
            // A piece of a row cut over pages: only the lines that start in it.
            const auto fora = [&area](const PrintedItem& it) {
                return it.kind != PrintedItem::Kind::Line && !it.element.isEmpty() &&
                       (it.rect.top() < area.top() - 1e-6 || it.rect.top() >= area.bottom() - 1e-6);
            };
            items.erase(std::remove_if(items.begin() + long(antes), items.end(), fora), items.end());
        }
    }
    return items;
}

void BandReport::paintPage(QPainter& painter, int page) const {
    painter.save();
    const double escalaX = painter.device()->logicalDpiX() / 25.4 / TextFit::kUnitsPerMm;
    const double escalaY = painter.device()->logicalDpiY() / 25.4 / TextFit::kUnitsPerMm;
    painter.scale(escalaX, escalaY);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double u = TextFit::kUnitsPerMm;
    auto emUnidades = [u](const QRectF& r) { return QRectF(r.x() * u, r.y() * u, r.width() * u, r.height() * u); };
    for (const PrintedItem& it : pageItems(page)) {
        switch (it.kind) {
        case PrintedItem::Kind::Fill:
            painter.fillRect(emUnidades(it.rect), it.color);
            break;
        case PrintedItem::Kind::Line:
            painter.setPen(QPen(it.color, kLinha * u));
            painter.drawLine(QPointF(it.rect.left() * u, it.rect.top() * u), QPointF(it.rect.right() * u, it.rect.top() * u));
            break;
        case PrintedItem::Kind::Text: {
            painter.setFont(it.font);
            painter.setPen(it.color);
            // Drawn at its baseline: the rectangle-and-flags form lays every
            // item out again, which dominated writing a long report.
            const QFontMetricsF metricas = painter.fontMetrics();
            const QRectF r = emUnidades(it.rect);
            const double x = it.alignRight ? r.right() - metricas.horizontalAdvance(it.text) : r.left();
            painter.drawText(QPointF(x, r.top() + metricas.ascent()), it.text);
            break;
        }
        }
    }
    painter.restore();
}

void BandReport::print(QPrinter& printer, int first, int last) const {
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout());
    printer.setDocName(documentName);
    QPainter painter;
    if (!painter.begin(&printer))
        throw UserError(QStringLiteral("Não foi possível imprimir!"));
    first = std::max(first, 0);
    last = std::min(last, pageCount() - 1);
    for (int p = first; p <= last; ++p) {
        if (p > first)
            printer.newPage();
        paintPage(painter, p);
    }
    painter.end();
}

void BandReport::writePdf(const QString& path) const {
    QPdfWriter pdf(path);
    pdf.setPageLayout(pageLayout());
    pdf.setResolution(600);
    pdf.setTitle(documentName);
    pdf.setCreator(QCoreApplication::applicationName());
    QPainter painter;
    if (!painter.begin(&pdf))
        throw UserError(QStringLiteral("Não foi possível gravar o arquivo %1!").arg(path));
    for (int p = 0; p < pageCount(); ++p) {
        if (p > 0)
            pdf.newPage();
        paintPage(painter, p);
    }
    painter.end();
}

} // namespace fw
