#pragma once

#include <QChar>
#include <QFont>
#include <QRawFont>
#include <QStringView>
#include <unordered_map>
#include <vector>

namespace fw {

class FontFace;

// How each character of a font (family, weight, slant) is set, at one em of
// 1000 units: which face, which glyph, how wide. Looked up once per
// character and kept for the program's life: a report measures and writes
// the same few hundred characters millions of times. A character the font's
// own face lacks is set in the face the system's font configuration gives
// for it (the face Qt would draw it in); one no face has, in a visible
// replacement. Text is measured and drawn without kerning, glyph after
// glyph, so the widths here are the widths on paper.
class GlyphTable {
public:
    enum class Kind : quint8 {
        Shown,
        Replaced, // stands for a character no face has
        Hidden,   // sets nothing: the second half of a surrogate pair, an invisible character no face has
    };
    struct Glyph {
        float advance = -1; // thousandths of an em; below 0 until looked up
        quint16 id = 0;     // the glyph, in face(face)
        quint8 face = 0;    // 0: the font's own face
        Kind kind = Kind::Shown;
    };

    static GlyphTable& of(const QFont& font);

    // The font's own face.
    const QRawFont& raw() const;
    FontFace& face(int index) const { return *faces_[size_t(index)]; }

    // How the character at i of a text is set. A surrogate pair is one
    // character: its glyph is at the pair's first half.
    const Glyph& at(QStringView text, qsizetype i) {
        const char16_t c = text[i].unicode();
        if (QChar::isSurrogate(c))
            return surrogateAt(text, i);
        Glyph& g = basic_[c];
        if (g.advance < 0)
            g = resolve(c);
        return g;
    }
    // Width of a text, in thousandths of an em.
    double width(QStringView text);
    // The font's own face is TrueType, so its file can go into a PDF as it is.
    bool trueType() const;

private:
    explicit GlyphTable(const QFont& font);

    const Glyph& surrogateAt(QStringView text, qsizetype i);
    Glyph resolve(char32_t c);
    bool find(char32_t c, Glyph& g);
    const Glyph& replacement();

    QFont font_;
    std::vector<FontFace*> faces_;              // the font's own first, then those standing in
    std::vector<Glyph> basic_;                  // per character of the basic plane
    std::unordered_map<char32_t, Glyph> other_; // characters of the other planes, few
    Glyph replacement_;
};

} // namespace fw
