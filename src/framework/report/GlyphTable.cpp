#include "GlyphTable.h"

#include "FontFace.h"

#include <QGlyphRun>
#include <QHash>
#include <QTextLayout>
#include <algorithm>
#include <memory>

namespace fw {

namespace {

// Characters drawn as nothing when no face has them (a zero-width space, a
// variation selector pasted with an emoji): a mark in their place would be
// wrong where every other program shows nothing.
bool invisible(char32_t c) {
    return QChar::category(c) == QChar::Other_Format || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

} // namespace

GlyphTable& GlyphTable::of(const QFont& font) {
    // Most calls ask again for the face asked for last, in a copy of the same font.
    static QFont lastFont;
    static GlyphTable* last = nullptr;
    if (last && font == lastFont)
        return *last;
    static QHash<QString, std::shared_ptr<GlyphTable>> tables;
    const QString key = font.family() + QLatin1Char('|') + QString::number(font.weight()) + QLatin1Char('|') +
                        QString::number(int(font.style()));
    auto it = tables.find(key);
    if (it == tables.end())
        it = tables.insert(key, std::shared_ptr<GlyphTable>(new GlyphTable(font)));
    lastFont = font;
    last = it->get();
    return *last;
}

GlyphTable::GlyphTable(const QFont& font) : font_(font), basic_(0x10000) {
    font_.setKerning(false);
    font_.setHintingPreference(QFont::PreferNoHinting);
    faces_.push_back(&FontFace::of(QRawFont::fromFont(font_)));
}

const QRawFont& GlyphTable::raw() const {
    return faces_.front()->raw();
}

bool GlyphTable::trueType() const {
    return faces_.front()->trueType();
}

double GlyphTable::width(QStringView text) {
    double w = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        w += at(text, i).advance;
    return w;
}

const GlyphTable::Glyph& GlyphTable::surrogateAt(QStringView text, qsizetype i) {
    static const Glyph secondHalf{0, 0, 0, Kind::Hidden};
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
        const char32_t code = QChar::surrogateToUcs4(c, text[i + 1].unicode());
        auto it = other_.find(code);
        if (it == other_.end())
            it = other_.emplace(code, resolve(code)).first;
        return it->second;
    }
    if (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(text[i - 1].unicode()))
        return secondHalf;
    return replacement(); // half a pair stands for no character
}

GlyphTable::Glyph GlyphTable::resolve(char32_t c) {
    Glyph g;
    if (find(c, g))
        return g;
    if (invisible(c))
        return Glyph{0, 0, 0, Kind::Hidden};
    return replacement();
}

bool GlyphTable::find(char32_t c, Glyph& g) {
    quint32 id = faces_.front()->glyphFor(c);
    size_t face = 0;
    if (!id) {
        // The face Qt's own layout takes for the character, from the system's
        // font configuration: the fallbacks of this family, weight and slant.
        QTextLayout layout(QString::fromUcs4(&c, 1), font_);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (runs.size() != 1 || runs.constFirst().glyphIndexes().size() != 1)
            return false;
        const QRawFont raw = runs.constFirst().rawFont();
        id = runs.constFirst().glyphIndexes().constFirst();
        // Where no face has it, Qt's last resort draws a box in a face of no
        // name and no tables (whose family must not even be asked for); and
        // the shaper may give another character's glyph (a space for an
        // invisible one): only a face that maps the character itself will do.
        if (!id || !raw.isValid() || (raw.fontTable("cmap").isEmpty() && raw.styleName().isEmpty()))
            return false;
        FontFace* standIn = &FontFace::of(raw);
        if (standIn->glyphFor(c) != id)
            return false;
        face = size_t(std::find(faces_.begin(), faces_.end(), standIn) - faces_.begin());
        if (face == faces_.size()) {
            if (faces_.size() > 255)
                return false;
            faces_.push_back(standIn);
        }
    }
    if (id > 0xFFFF)
        return false;
    g.id = quint16(id);
    g.face = quint8(face);
    g.kind = Kind::Shown;
    g.advance = float(faces_[face]->advance(id));
    return true;
}

const GlyphTable::Glyph& GlyphTable::replacement() {
    if (replacement_.advance < 0) {
        // U+FFFD where a face has it, else a question mark of the font's own.
        if (!find(0xFFFD, replacement_) && !find(U'?', replacement_))
            replacement_ = Glyph{float(faces_.front()->advance(0)), 0, 0, Kind::Shown};
        replacement_.kind = Kind::Replaced;
    }
    return replacement_;
}

} // namespace fw
