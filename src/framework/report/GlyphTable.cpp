#include "GlyphTable.h"

#include <QHash>
#include <memory>

namespace fw {

namespace {
constexpr double kEm = 1000;
}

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

GlyphTable::GlyphTable(const QFont& font) : glyphs_(0x10000, -1) {
    QFont f(font);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    raw_ = QRawFont::fromFont(f);
    raw_.setPixelSize(kEm);
}

quint32 GlyphTable::glyph(char16_t c) {
    qint32& g = glyphs_[c];
    if (g < 0) {
        const QChar ch(c);
        const QList<quint32> found = raw_.isValid() ? raw_.glyphIndexesForString(QString(&ch, 1)) : QList<quint32>();
        g = found.isEmpty() ? 0 : qint32(found.constFirst());
    }
    return quint32(g);
}

double GlyphTable::advance(quint32 glyph) {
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

double GlyphTable::width(QStringView text) {
    double w = 0;
    for (QChar c : text)
        w += advance(glyph(c.unicode()));
    return w;
}

bool GlyphTable::trueType() const {
    return raw_.isValid() && !raw_.fontTable("glyf").isEmpty() && !raw_.fontTable("loca").isEmpty();
}

} // namespace fw
