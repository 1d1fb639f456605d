#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>
#include <vector>

namespace fw {

// The glyphs and advances of one face (family, weight, slant) at one em of
// 1000 units, looked up once per character and kept for the program's life:
// a report measures and writes the same few hundred characters millions of
// times. Text is measured and drawn without kerning, glyph after glyph, so
// the widths here are the widths on paper.
class GlyphTable {
public:
    static GlyphTable& of(const QFont& font);

    const QRawFont& raw() const { return raw_; }
    // The glyph of a character of the basic plane; 0 when the face lacks it.
    quint32 glyph(char16_t c);
    // Advance of a glyph, in thousandths of an em.
    double advance(quint32 glyph);
    // Width of a text, in thousandths of an em.
    double width(QStringView text);
    // The face's outlines are TrueType, so its file can go into a PDF as it is.
    bool trueType() const;

private:
    explicit GlyphTable(const QFont& font);

    QRawFont raw_;
    std::vector<qint32> glyphs_;   // per character; -1 until looked up
    std::vector<float> advances_;  // per glyph; -1 until looked up
};

} // namespace fw
