#pragma once

#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace fw {

// Text measured and fitted in millimetres, the same way for the layout and
// for the painting of a page.
class TextFit {
public:
    // The font of a report element, sized in hundredths of a millimetre: the
    // painter draws pages in those units.
    static QFont font(const QString& family, double pointSize, bool bold);
    static constexpr double kUnitsPerMm = 100.0;

    static double widthMm(const QFont& font, const QString& text);
    static double lineHeightMm(const QFont& font);
    // From a line's top to its baseline.
    static double ascentMm(const QFont& font);

    // Draws a text as it was measured, glyph after glyph, each character in
    // the face measured for it; the baseline starts at the point, in the
    // painter's units (those of the font's pixel size).
    static void draw(QPainter& painter, const QPointF& baseline, const QFont& font, const QString& text);

    // The longest beginning of the line that ends at a word's end and fits
    // the width; a first word wider than the width is cut to the characters
    // that fit. Nothing wraps: what does not fit is left out.
    static QString fitLine(const QFont& font, const QString& line, double widthMm);
};

} // namespace fw
