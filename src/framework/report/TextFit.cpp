#include "TextFit.h"

#include "FontFace.h"
#include "GlyphTable.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <cmath>

namespace fw {

namespace {

int pixelSizeOf(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

// Millimetres per thousandth of an em of the font.
double mmPerEmUnit(const QFont& font) {
    return pixelSizeOf(font) / 1000.0 / TextFit::kUnitsPerMm;
}

} // namespace

QFont TextFit::font(const QString& family, double pointSize, bool bold) {
    QFont f(family);
    f.setPixelSize(int(std::lround(pointSize * 25.4 / 72.0 * kUnitsPerMm)));
    f.setBold(bold);
    // Positions are millimetres on paper: no hinting towards screen pixels,
    // and glyphs set one after another as measured, without kerning.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::ForceOutline);
    f.setKerning(false);
    return f;
}

double TextFit::widthMm(const QFont& font, const QString& text) {
    return GlyphTable::of(font).width(text) * mmPerEmUnit(font);
}

double TextFit::lineHeightMm(const QFont& font) {
    return QFontMetricsF(font).height() / kUnitsPerMm;
}

double TextFit::ascentMm(const QFont& font) {
    return GlyphTable::of(font).raw().ascent() * mmPerEmUnit(font);
}

void TextFit::draw(QPainter& painter, const QPointF& baseline, const QFont& font, const QString& text) {
    GlyphTable& glyphs = GlyphTable::of(font);
    const int px = pixelSizeOf(font);
    const double scale = px / 1000.0;
    // One run per face: most texts need only the font's own.
    struct Run {
        QList<quint32> ids;
        QList<QPointF> positions;
    };
    std::vector<Run> runs(1);
    double x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const GlyphTable::Glyph& g = glyphs.at(text, i);
        if (g.kind != GlyphTable::Kind::Hidden) {
            if (g.face >= runs.size())
                runs.resize(size_t(g.face) + 1);
            runs[g.face].ids.append(g.id);
            runs[g.face].positions.append(QPointF(baseline.x() + x * scale, baseline.y()));
        }
        x += g.advance;
    }
    for (size_t f = 0; f < runs.size(); ++f) {
        if (runs[f].ids.isEmpty())
            continue;
        QGlyphRun run;
        run.setRawFont(glyphs.face(int(f)).sized(px));
        run.setGlyphIndexes(runs[f].ids);
        run.setPositions(runs[f].positions);
        painter.drawGlyphRun(QPointF(), run);
    }
}

QString TextFit::fitLine(const QFont& font, const QString& line, double widthMm) {
    const QString text = line.trimmed().isEmpty() ? QString() : line;
    if (text.isEmpty())
        return text;
    GlyphTable& glyphs = GlyphTable::of(font);
    const double limit = widthMm / mmPerEmUnit(font) + 1e-6;
    // Widths add up glyph by glyph: one pass finds the longest beginning that
    // ends at a word's end and fits.
    double width = 0;
    qsizetype wordEnd = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && text.at(i) == QLatin1Char(' ') && text.at(i - 1) != QLatin1Char(' '))
            wordEnd = i;
        width += glyphs.at(text, i).advance;
        if (width > limit)
            break;
    }
    if (width <= limit)
        return text;
    if (wordEnd > 0)
        return text.left(wordEnd);
    // Not even the first word fits: as many of its characters as do.
    width = 0;
    qsizetype end = 0;
    while (end < text.size() && text.at(end) == QLatin1Char(' '))
        width += glyphs.at(text, end++).advance;
    for (; end < text.size() && text.at(end) != QLatin1Char(' '); ++end) {
        width += glyphs.at(text, end).advance;
        if (width > limit)
            break;
    }
    return text.left(end);
}

} // namespace fw
