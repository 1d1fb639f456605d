/*
 * Keeps one FontFace per distinct face for the program's life. of() finds or makes a face by a key
 * of its names, weight, slant and head table. The constructor sets the face to a pixel size of
 * 1000, so advances read straight out in thousandths of an em. advance() and sized() fill their
 * caches on first use.
 */
#include "FontFace.h"

#include <QHash>
#include <memory>

namespace fw {

namespace {
constexpr double kEm = 1000;
}

FontFace& FontFace::of(const QRawFont& raw) {
    // The same face comes back in raw fonts of other sizes and from other
    // fonts' fallbacks: known by its names and its header (which holds the
    // file's checksum and dates).
    static QHash<QByteArray, std::shared_ptr<FontFace>> faces;
    const QByteArray key = raw.familyName().toUtf8() + '|' + raw.styleName().toUtf8() + '|' +
                           QByteArray::number(raw.weight()) + '|' + QByteArray::number(int(raw.style())) + '|' +
                           raw.fontTable("head");
    auto it = faces.find(key);
    if (it == faces.end())
        it = faces.insert(key, std::shared_ptr<FontFace>(new FontFace(raw)));
    return **it;
}

FontFace::FontFace(const QRawFont& raw) : raw_(raw) {
    if (raw_.isValid()) {
        // At 1000 pixels, design-metric advances are already thousandths of an em, so advance()
        // stores them unscaled.
        raw_.setPixelSize(kEm);
        trueType_ = !raw_.fontTable("glyf").isEmpty() && !raw_.fontTable("loca").isEmpty();
    }
}

quint32 FontFace::glyphFor(char32_t c) const {
    if (!raw_.isValid())
        return 0;
    const QList<quint32> found = raw_.glyphIndexesForString(QString::fromUcs4(&c, 1));
    // A character that maps to several glyphs, or to none, counts as missing.
    return found.size() == 1 ? found.constFirst() : 0;
}

double FontFace::advance(quint32 glyph) {
    if (glyph >= advances_.size())
        advances_.resize(glyph + 1, -1);
    float& a = advances_[glyph];
    if (a < 0) {
        QPointF p;
        if (!raw_.isValid() || !raw_.advancesForGlyphIndexes(&glyph, &p, 1, QRawFont::UseDesignMetrics))
            p = QPointF();
        a = float(p.x());
    }
    return a;
}

QRawFont FontFace::sized(int pixelSize) {
    for (const auto& [size, raw] : sized_)
        if (size == pixelSize)
            return raw;
    QRawFont raw = raw_;
    if (raw.isValid())
        raw.setPixelSize(pixelSize);
    sized_.emplace_back(pixelSize, raw);
    return sized_.back().second;
}

} // namespace fw
