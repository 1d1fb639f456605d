#pragma once

#include <QRawFont>
#include <utility>
#include <vector>

namespace fw {

// One face at an em of 1000 units: the face a report's font names, or a face
// that stands in for the characters that one lacks. Kept for the program's
// life and shared by every font that sets glyphs of it, so a document
// embeds it once.
class FontFace {
public:
    static FontFace& of(const QRawFont& raw);

    const QRawFont& raw() const { return raw_; }
    // The face's glyph for a character; 0 when it has none.
    quint32 glyphFor(char32_t c) const;
    // Advance of a glyph, in thousandths of an em.
    double advance(quint32 glyph);
    // The outlines are TrueType, so the face's file can go into a PDF as it is.
    bool trueType() const { return trueType_; }
    // The face at a pixel size, to draw its glyphs with.
    QRawFont sized(int pixelSize);

private:
    explicit FontFace(const QRawFont& raw);

    QRawFont raw_;
    bool trueType_ = false;
    std::vector<float> advances_; // per glyph; -1 until looked up
    std::vector<std::pair<int, QRawFont>> sized_;
};

} // namespace fw
