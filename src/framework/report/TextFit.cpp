#include "TextFit.h"

#include "GlyphTable.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <cmath>

namespace fw {

namespace {

// Millimetres per thousandth of an em of the font.
double mmPerEmUnit(const QFont& font) {
    const int px = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    return px / 1000.0 / TextFit::kUnitsPerMm;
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
        width += glyphs.advance(glyphs.glyph(text.at(i).unicode()));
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
        width += glyphs.advance(glyphs.glyph(text.at(end++).unicode()));
    for (; end < text.size() && text.at(end) != QLatin1Char(' '); ++end) {
        width += glyphs.advance(glyphs.glyph(text.at(end).unicode()));
        if (width > limit)
            break;
    }
    return text.left(end);
}

} // namespace fw
