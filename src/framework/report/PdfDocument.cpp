/*
 * Writes a PDF straight to a device as the pages are drawn. Each page's content stream and page
 * object go out when the page closes, while fonts, shared resources, the page tree, document
 * information and the cross-reference table wait for finish(), the last call. Drawing is in
 * millimetres from the top-left corner, with y growing downward. Text is set glyph by glyph from
 * GlyphTable, and each face becomes one or more fonts. A TrueType face is embedded whole as a
 * two-byte CID font; any other face becomes Type 3 fonts of at most 256 outline glyphs each, and
 * every font carries a map from its codes back to characters.
 */
#include "PdfDocument.h"

#include "FontFace.h"
#include "GlyphTable.h"

#include <QIODevice>
#include <QPainterPath>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_map>

namespace fw {

namespace {

// Points per millimetre: 72 points to the inch of 25.4 mm, about 2.835.
constexpr double kPtPerMm = 72.0 / 25.4;

// A number as PDF writes it, appended: at most three decimals, no trailing zeros.
void appendNum(QByteArray& out, double v) {
    // Rounds to thousandths, then writes digits backwards from the end of the buffer. For -2.5, m
    // = -2500 and frac 500 is trimmed to 5 with one digit, then 2 and the sign follow, giving
    // "-2.5". An input of 3 gives "3" with no point, and -0.0004 rounds to 0 and writes "0", never
    // "-0".
    long long m = std::llround(v * 1000);
    char buf[32];
    char* end = buf + sizeof buf;
    char* p = end;
    const bool negative = m < 0;
    if (negative)
        m = -m;
    int frac = int(m % 1000);
    m /= 1000;
    if (frac) {
        int digits = 3;
        // Trailing zeros of the fraction are dropped; frac is nonzero here, so 500 becomes 5 in
        // two steps.
        while (frac % 10 == 0) {
            frac /= 10;
            --digits;
        }
        for (int i = 0; i < digits; ++i) {
            *--p = char('0' + frac % 10);
            frac /= 10;
        }
        *--p = '.';
    }
    // do-while, so a zero integer part still writes its digit, as in "0.25".
    do {
        *--p = char('0' + m % 10);
        m /= 10;
    } while (m);
    if (negative)
        *--p = '-';
    out.append(p, end - p);
}

QByteArray num(double v) {
    QByteArray s;
    appendNum(s, v);
    return s;
}

QByteArray rgb(const QColor& c) {
    // Components as fractions from 0 to 1, as the rg and RG operators take them.
    return num(c.redF()) + ' ' + num(c.greenF()) + ' ' + num(c.blueF());
}

void appendHex4(QByteArray& out, quint32 v) {
    static const char digits[] = "0123456789ABCDEF";
    const char h[4] = {digits[(v >> 12) & 0xF], digits[(v >> 8) & 0xF], digits[(v >> 4) & 0xF], digits[v & 0xF]};
    out.append(h, 4);
}

void appendHex2(QByteArray& out, quint32 v) {
    static const char digits[] = "0123456789ABCDEF";
    const char h[2] = {digits[(v >> 4) & 0xF], digits[v & 0xF]};
    out.append(h, 2);
}

// A character in UTF-16, as a text map gives it.
void appendUtf16(QByteArray& out, char32_t c) {
    // A character beyond the basic plane is written as both halves in one destination, e.g.
    // U+1F600 as D83DDE00.
    if (QChar::requiresSurrogates(c)) {
        appendHex4(out, QChar::highSurrogate(c));
        appendHex4(out, QChar::lowSurrogate(c));
    } else {
        appendHex4(out, quint32(c));
    }
}

// What each code of a font stands for, so the text can be searched and copied.
QByteArray toUnicode(const std::vector<std::pair<quint32, char32_t>>& pairs, int codeBytes) {
    QByteArray cmap("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                    "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n1 begincodespacerange\n");
    // Type 3 fonts here take one-byte codes and the Type 0 fonts two-byte codes, so the code space
    // matches what text() writes.
    cmap += codeBytes == 1 ? "<00> <FF>" : "<0000> <FFFF>";
    cmap += "\nendcodespacerange\n";
    // A CMap allows at most 100 entries per beginbfchar block, so the pairs go out in blocks: 250
    // pairs give blocks of 100, 100 and 50.
    for (size_t i = 0; i < pairs.size(); i += 100) {
        const size_t n = std::min<size_t>(100, pairs.size() - i);
        cmap += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
        for (size_t j = i; j < i + n; ++j) {
            cmap += '<';
            if (codeBytes == 1)
                appendHex2(cmap, pairs[j].first);
            else
                appendHex4(cmap, pairs[j].first);
            cmap += "> <";
            appendUtf16(cmap, pairs[j].second);
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

// A text string of the document's information: UTF-16 with its byte-order mark.
QByteArray textString(const QString& s) {
    QByteArray out("<FEFF");
    // Each UTF-16 unit goes out as it stands, so a surrogate pair is already written as its two
    // halves.
    for (QChar c : s)
        appendHex4(out, c.unicode());
    return out + '>';
}

// The face's file rebuilt from its tables: a TrueType file holds no more.
QByteArray sfntOf(const QRawFont& raw) {
    static const char* const tags[] = {"OS/2", "cmap", "cvt ", "fpgm", "glyf", "head", "hhea",
                                       "hmtx", "loca", "maxp", "name", "post", "prep"}; // in byte order
    // A table the face lacks is left out; the ones kept stay in the tag order the table directory
    // requires.
    std::vector<std::pair<const char*, QByteArray>> tables;
    for (const char* tag : tags) {
        QByteArray t = raw.fontTable(tag);
        if (!t.isEmpty())
            tables.emplace_back(tag, t);
    }
    const quint16 n = quint16(tables.size());
    // searchRange, entrySelector and rangeShift come from the largest power of two not above the
    // table count: 13 tables give power 8, log2 3, searchRange 128 and rangeShift 13*16-128 = 80.
    quint16 power = 1, log2 = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    auto u16 = [&out](quint16 v) {
        char b[2];
        qToBigEndian(v, b);
        out.append(b, 2);
    };
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToBigEndian(v, b);
        out.append(b, 4);
    };
    u32(0x00010000);
    u16(n);
    u16(quint16(power * 16));
    u16(log2);
    u16(quint16(n * 16 - power * 16));
    // Table data starts after the 12-byte header and one 16-byte directory entry per table: byte
    // 220 for 13 tables.
    quint32 offset = 12 + 16 * n;
    for (const auto& [tag, data] : tables) {
        // The checksum is the sum, wrapping at 32 bits, of the table's big-endian 32-bit words,
        // with the last word padded with zeros; the recorded length stays the unpadded size.
        quint32 sum = 0;
        QByteArray padded = data;
        padded.append((4 - padded.size() % 4) % 4, '\0');
        for (qsizetype i = 0; i < padded.size(); i += 4)
            sum += qFromBigEndian<quint32>(padded.constData() + i);
        out.append(tag, 4);
        u32(sum);
        u32(offset);
        u32(quint32(data.size()));
        offset += quint32(padded.size());
    }
    // Tables follow in directory order, each padded to 4 bytes, so the offsets computed above
    // hold.
    for (const auto& entry : tables) {
        out += entry.second;
        out.append((4 - entry.second.size() % 4) % 4, '\0');
    }
    return out;
}

} // namespace

// One font of the document: a TrueType face embedded whole, its codes its
// glyphs; or up to 256 glyphs of a face that is not, drawn from their outlines.
struct PdfDocument::Font {
    // Shared with every other Font of the same face; FontFace objects live for the program's life.
    FontFace* face = nullptr;
    bool outlines = false;
    QByteArray resource; // F1, F2...
    QByteArray baseName;
    // Object number reserved at creation, so the shared resources can name the font before its
    // objects are written in finish().
    int id = 0;
    // TrueType: by glyph, the character it shows; 0 while unused.
    std::vector<char32_t> used;
    // TrueType: codes after the face's last glyph, each for a glyph already
    // showing another character (a question mark standing for a character
    // no face has, a no-break space drawn as a space), so each copies as its
    // own; by code from glyphCount on, the glyph and the character.
    quint32 glyphCount = 0;
    std::vector<std::pair<quint32, char32_t>> more;
    std::unordered_map<quint64, quint32> moreCodes; // by glyph << 32 | character
    // Outlines: by code, the glyph and the character it shows.
    std::vector<std::pair<quint32, char32_t>> codes;
    // Outlines, in the face's first font: the font and code of each glyph
    // placed, by glyph << 32 | character.
    std::unordered_map<quint64, std::pair<Font*, quint32>> placed;
    // Outlines, in the face's first font: the Font now taking new codes, null while that is the
    // first font itself.
    Font* lastOfFace = nullptr;
};

PdfDocument::PdfDocument(QIODevice& out, double widthMm, double heightMm)
    : out_(out), width_(widthMm), height_(heightMm) {
    // The second line's high bytes mark the file as binary, as PDF writers customarily do.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    // The page tree and shared resources take objects 1 and 2: every page object names them, but
    // they are written only in finish().
    pagesId_ = reserve();
    resourcesId_ = reserve();
}

PdfDocument::~PdfDocument() = default;

bool PdfDocument::canEmbed(const QFont& font) {
    return GlyphTable::of(font).trueType();
}

int PdfDocument::reserve() {
    // Object numbers start at 1, since 0 is the free head of the cross-reference table. Object n
    // keeps its byte offset at index n - 1, and the offset is -1 until the object is written.
    offsets_.push_back(-1);
    return int(offsets_.size());
}

void PdfDocument::write(const QByteArray& bytes) {
    if (failed_)
        return;
    // After a short write nothing more goes out, but offset_ still advances so later offsets stay
    // consistent, and finish() reports the failure.
    if (out_.write(bytes) != bytes.size())
        failed_ = true;
    offset_ += bytes.size();
}

void PdfDocument::beginObject(int id) {
    offsets_[size_t(id - 1)] = offset_;
    write(QByteArray::number(id) + " 0 obj\n");
}

void PdfDocument::writeStream(int id, const QByteArray& dictionary, const QByteArray& data) {
    // qCompress puts the length before the zlib stream; PDF wants the stream
    // alone. The fastest level: the glyph codes pack well even so.
    const QByteArray packed = qCompress(data, 1).mid(4);
    beginObject(id);
    write("<< /Length " + QByteArray::number(packed.size()) + " /Filter /FlateDecode" + dictionary + " >>\nstream\n");
    write(packed);
    write("\nendstream\nendobj\n");
}

void PdfDocument::newPage() {
    if (pageOpen_)
        endPage();
    pageOpen_ = true;
    content_.clear();
    // Millimetres from the top-left corner, y growing downwards.
    content_ += num(kPtPerMm) + " 0 0 " + num(-kPtPerMm) + " 0 " + num(height_ * kPtPerMm) + " cm\n";
    // Each content stream starts in PDF's default graphics state, so the cached colours and width
    // are forgotten. An invalid QColor and -1 match no real value, so the first use writes them
    // again.
    fill_ = stroke_ = QColor();
    strokeWidth_ = -1;
}

void PdfDocument::endPage() {
    // The content goes out as soon as the page closes, so only one page's drawing is held in
    // memory.
    const int contentId = reserve();
    writeStream(contentId, QByteArray(), content_);
    const int pageId = reserve();
    beginObject(pageId);
    write("<< /Type /Page /Parent " + QByteArray::number(pagesId_) + " 0 R /MediaBox [0 0 " + num(width_ * kPtPerMm) +
          ' ' + num(height_ * kPtPerMm) + "] /Resources " + QByteArray::number(resourcesId_) + " 0 R /Contents " +
          QByteArray::number(contentId) + " 0 R >>\nendobj\n");
    pageIds_.push_back(pageId);
    pageOpen_ = false;
}

void PdfDocument::setFill(const QColor& color) {
    // A colour is written only when it changes within the page.
    if (fill_ != color) {
        content_ += rgb(color) + " rg\n";
        fill_ = color;
    }
}

void PdfDocument::fillRect(const QRectF& r, const QColor& color) {
    // Drawing before any newPage() opens the first page itself.
    if (!pageOpen_)
        newPage();
    setFill(color);
    content_ += num(r.x()) + ' ' + num(r.y()) + ' ' + num(r.width()) + ' ' + num(r.height()) + " re f\n";
}

void PdfDocument::line(const QPointF& from, const QPointF& to, double width, const QColor& color) {
    if (!pageOpen_)
        newPage();
    if (stroke_ != color) {
        content_ += rgb(color) + " RG\n";
        stroke_ = color;
    }
    if (strokeWidth_ != width) {
        content_ += num(width) + " w\n";
        strokeWidth_ = width;
    }
    content_ += num(from.x()) + ' ' + num(from.y()) + " m " + num(to.x()) + ' ' + num(to.y()) + " l S\n";
}

PdfDocument::Font& PdfDocument::fontOf(FontFace& face) {
    // Returns the first Font made for the face; for outlines, that Font holds the map to every
    // later Font of the face.
    for (auto& f : fonts_)
        if (f->face == &face)
            return *f; // the first: for outlines, the one that knows the others
    return addFont(face, !face.trueType());
}

PdfDocument::Font& PdfDocument::addFont(FontFace& face, bool outlines) {
    auto f = std::make_unique<Font>();
    f->face = &face;
    f->outlines = outlines;
    // Resource names follow creation order: the third font made is F3.
    f->resource = "F" + QByteArray::number(int(fonts_.size()) + 1);
    QByteArray name;
    const QString full = face.raw().familyName() + QLatin1Char('-') + face.raw().styleName();
    // Keeps only ASCII letters, digits and hyphens of family and style, so the PDF name needs no
    // escapes. "Some Family" in style "Bold Italic" gives SomeFamily-BoldItalic, and a name left
    // empty becomes Font.
    for (QChar c : full)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            name += char(c.unicode());
        else if (c == QLatin1Char('-'))
            name += '-';
    f->baseName = name.isEmpty() ? QByteArray("Font") : name;
    if (!outlines) {
        const QByteArray maxp = face.raw().fontTable("maxp");
        // numGlyphs of the TrueType maxp table, a 16-bit count at byte 4; the extra codes for
        // shared glyphs start from it.
        f->glyphCount = maxp.size() >= 6 ? qFromBigEndian<quint16>(maxp.constData() + 4) : 0;
    }
    f->id = reserve();
    fonts_.push_back(std::move(f));
    return *fonts_.back();
}

quint32 PdfDocument::moreCode(Font& font, quint32 glyph, char32_t c) {
    const quint64 key = quint64(glyph) << 32 | c;
    const auto it = font.moreCodes.find(key);
    if (it != font.moreCodes.end())
        return it->second;
    // Extra codes count up from the glyph count. With 1200 glyphs, the first glyph asked for a
    // second character gets code 1200, and the next such pair gets 1201.
    const quint32 code = font.glyphCount + quint32(font.more.size());
    if (code > 0xFFFF)
        return glyph; // out of codes: copies as the glyph's first character
    font.more.emplace_back(glyph, c);
    font.moreCodes.emplace(key, code);
    return code;
}

std::pair<PdfDocument::Font*, quint32> PdfDocument::outlineCode(Font& first, quint32 glyph, char32_t c) {
    const quint64 key = quint64(glyph) << 32 | c;
    const auto it = first.placed.find(key);
    if (it != first.placed.end())
        return it->second;
    // A Type 3 font takes one-byte codes, so it holds 256 glyphs. The 257th new
    // glyph-and-character pair of a face opens another Font of that face, so the 300th pair gets
    // code 43 of the second font.
    Font* font = first.lastOfFace ? first.lastOfFace : &first;
    if (font->codes.size() == 256) {
        font = &addFont(*first.face, true);
        first.lastOfFace = font;
    }
    const auto placed = std::make_pair(font, quint32(font->codes.size()));
    font->codes.emplace_back(glyph, c);
    // Recorded in the first font, so a pair seen again reuses its font and code, whichever Font
    // holds it.
    first.placed.emplace(key, placed);
    return placed;
}

void PdfDocument::text(const QPointF& baseline, const QFont& qfont, double sizeMm, const QString& text,
                       const QColor& color) {
    if (text.isEmpty())
        return;
    if (!pageOpen_)
        newPage();
    GlyphTable& glyphs = GlyphTable::of(qfont);
    // lastFonts_ maps this table's face indexes to Fonts. The same indexes mean other faces in
    // another table, so the map is dropped whenever the table changes.
    if (&glyphs != lastTable_) {
        lastTable_ = &glyphs;
        lastFonts_.clear();
    }
    setFill(color);
    content_.append("BT");
    const Font* current = nullptr;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const GlyphTable::Glyph& g = glyphs.at(text, i);
        // The second half of a surrogate pair, and an invisible character no face has, write
        // nothing and take no space.
        if (g.kind == GlyphTable::Kind::Hidden)
            continue;
        // The character a glyph copies as: U+FFFD for a replacement. A high surrogate that reaches
        // the pair branch always has its low half next, since a lone one comes back Replaced.
        const char32_t c = g.kind == GlyphTable::Kind::Replaced ? char32_t(0xFFFD)
                           : QChar::isHighSurrogate(text.at(i).unicode())
                               ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                               : char32_t(text.at(i).unicode());
        if (g.face >= lastFonts_.size())
            lastFonts_.resize(size_t(g.face) + 1, nullptr);
        Font*& ofFace = lastFonts_[g.face];
        if (!ofFace)
            ofFace = &fontOf(glyphs.face(g.face));
        Font* font = ofFace;
        quint32 code = g.id;
        if (font->outlines) {
            std::tie(font, code) = outlineCode(*font, g.id, c);
        } else {
            // A TrueType font's code is its glyph, and the first character a glyph shows is the
            // one that code copies as. A second character on the same glyph, such as a no-break
            // space drawn as a space, gets an extra code instead.
            if (code >= font->used.size())
                font->used.resize(code + 1, 0);
            char32_t& shows = font->used[code];
            if (!shows)
                shows = c;
            else if (shows != c)
                code = moreCode(*font, g.id, c);
        }
        // A change of font closes the hex string and selects the new font at the size in
        // millimetres, which the page matrix scales to points. Only the first font also places the
        // text, so a run reads BT /F1 3.5 Tf 1 0 0 -1 x y Tm <...> Tj /F2 3.5 Tf <...> Tj ET.
        if (font != current) {
            content_.append(current ? "> Tj /" : " /").append(font->resource).append(' ');
            appendNum(content_, sizeMm);
            if (!current) {
                // The text matrix turns the page's downward y back up for the glyphs.
                content_.append(" Tf 1 0 0 -1 ");
                appendNum(content_, baseline.x());
                content_.append(' ');
                appendNum(content_, baseline.y());
                content_.append(" Tm <");
            } else {
                content_.append(" Tf <");
            }
            current = font;
        }
        // Type 3 codes take two hex digits and Type 0 codes four, matching the code spaces of
        // their text maps.
        if (font->outlines)
            appendHex2(content_, code);
        else
            appendHex4(content_, code);
    }
    // When every glyph was hidden no string was opened, so only BT ET is written.
    content_.append(current ? "> Tj ET\n" : " ET\n");
}

void PdfDocument::writeTrueType(const Font& font) {
    const QRawFont& raw = font.face->raw();
    const QByteArray file = sfntOf(raw);
    const int fileId = reserve();
    // Length1 is the font file's size before compression.
    writeStream(fileId, " /Length1 " + QByteArray::number(file.size()), file);

    const QByteArray head = raw.fontTable("head");
    double bbox[4] = {0, 0, 0, 0};
    // The head table is 54 bytes, with unitsPerEm at byte 18 and xMin, yMin, xMax, yMax as signed
    // 16-bit values from byte 36. The box is scaled to thousandths of an em: with 2048 units, an
    // xMin of -1000 becomes -488.281.
    if (head.size() >= 54) {
        const double perEm = 1000.0 / std::max<quint16>(1, qFromBigEndian<quint16>(head.constData() + 18));
        for (int i = 0; i < 4; ++i)
            bbox[i] = qFromBigEndian<qint16>(head.constData() + 36 + 2 * i) * perEm;
    }
    const int descriptorId = reserve();
    beginObject(descriptorId);
    // Ascent, descent and cap height come from the raw font, which FontFace keeps at a pixel size
    // of 1000, so they are already in thousandths; PDF wants the descent negative.
    write("<< /Type /FontDescriptor /FontName /" + font.baseName + " /Flags 32 /FontBBox [" + num(bbox[0]) + ' ' +
          num(bbox[1]) + ' ' + num(bbox[2]) + ' ' + num(bbox[3]) + "] /ItalicAngle 0 /Ascent " + num(raw.ascent()) +
          " /Descent " + num(-raw.descent()) + " /CapHeight " + num(raw.capHeight()) + " /StemV 80 /FontFile2 " +
          QByteArray::number(fileId) + " 0 R >>\nendobj\n");

    // Each glyph used is its own code, so it gets a width entry and a text-map entry under its own
    // number.
    std::vector<std::pair<quint32, char32_t>> pairs;
    for (quint32 g = 0; g < font.used.size(); ++g)
        if (font.used[g])
            pairs.emplace_back(g, font.used[g]);
    QByteArray widths;
    for (const auto& entry : pairs)
        widths += QByteArray::number(entry.first) + " [" + num(font.face->advance(entry.first)) + "] ";
    QByteArray cidToGid = "/Identity";
    if (!font.more.empty()) {
        // Each code its own glyph, up to the face's last; then the glyphs
        // that show more than one character.
        QByteArray map;
        map.reserve(qsizetype(font.glyphCount + font.more.size()) * 2);
        // Two big-endian bytes per code. Codes below glyphCount map to themselves; then code
        // glyphCount + i maps to the glyph of more[i], taking that glyph's width and its own
        // character.
        for (quint32 g = 0; g < font.glyphCount; ++g)
            map.append(char(g >> 8)).append(char(g & 0xFF));
        for (size_t i = 0; i < font.more.size(); ++i) {
            const quint32 g = font.more[i].first, code = font.glyphCount + quint32(i);
            map.append(char(g >> 8)).append(char(g & 0xFF));
            pairs.emplace_back(code, font.more[i].second);
            widths += QByteArray::number(code) + " [" + num(font.face->advance(g)) + "] ";
        }
        const int mapId = reserve();
        writeStream(mapId, QByteArray(), map);
        cidToGid = QByteArray::number(mapId) + " 0 R";
    }
    // With Identity-H, the Type 0 font reads the content's two-byte codes as CIDs, and the
    // descendant font maps those to glyphs.
    const int cidId = reserve();
    beginObject(cidId);
    write("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + font.baseName +
          " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
          QByteArray::number(descriptorId) + " 0 R /CIDToGIDMap " + cidToGid + " /W [" + widths + "] >>\nendobj\n");

    const int toUnicodeId = reserve();
    writeStream(toUnicodeId, QByteArray(), toUnicode(pairs, 2));

    beginObject(font.id);
    write("<< /Type /Font /Subtype /Type0 /BaseFont /" + font.baseName + " /Encoding /Identity-H /DescendantFonts [" +
          QByteArray::number(cidId) + " 0 R] /ToUnicode " + QByteArray::number(toUnicodeId) + " 0 R >>\nendobj\n");
}

void PdfDocument::writeOutlines(const Font& font) {
    // Each glyph a procedure that fills its outline in the text's colour, in
    // thousandths of an em, y upwards.
    const QRawFont& raw = font.face->raw();
    QByteArray procs, names, widths;
    QRectF box;
    std::vector<std::pair<quint32, char32_t>> pairs;
    // Codes run from 0 with no gaps, matching the Differences array and FirstChar 0.
    for (quint32 code = 0; code < font.codes.size(); ++code) {
        const quint32 glyph = font.codes[code].first;
        // The raw font is at 1000 pixels, so the outline is already in thousandths of an em. Its y
        // grows downward, so every y is negated for glyph space.
        const QPainterPath path = raw.pathForGlyph(glyph);
        const QRectF r = path.boundingRect();
        box |= r;
        const double advance = font.face->advance(glyph);
        QByteArray proc = num(advance) + " 0 " + num(r.left()) + ' ' + num(-r.bottom()) + ' ' + num(r.right()) + ' ' +
                          num(-r.top()) + " d1\n";
        for (int k = 0; k < path.elementCount(); ++k) {
            const QPainterPath::Element e = path.elementAt(k);
            // In Qt, a curve is a CurveTo element holding the first control point, followed by two
            // data elements: the second control point, then the end. PDF's c takes them in that
            // order.
            if (e.isCurveTo() && k + 2 < path.elementCount()) {
                const QPainterPath::Element c1 = path.elementAt(k + 1), c2 = path.elementAt(k + 2);
                proc += num(e.x) + ' ' + num(-e.y) + ' ' + num(c1.x) + ' ' + num(-c1.y) + ' ' + num(c2.x) + ' ' +
                        num(-c2.y) + " c\n";
                k += 2;
            } else {
                proc += num(e.x) + ' ' + num(-e.y) + (e.isMoveTo() ? " m\n" : " l\n");
            }
        }
        // A glyph with no outline, such as a space, gets only its width and box.
        if (!path.isEmpty())
            proc += "f\n";
        const int procId = reserve();
        writeStream(procId, QByteArray(), proc);
        const QByteArray name = "/g" + QByteArray::number(code);
        procs += name + ' ' + QByteArray::number(procId) + " 0 R ";
        names += ' ' + name;
        widths += num(advance) + ' ';
        pairs.emplace_back(code, font.codes[code].second);
    }
    const int toUnicodeId = reserve();
    writeStream(toUnicodeId, QByteArray(), toUnicode(pairs, 1));
    beginObject(font.id);
    // FontMatrix 0.001 turns the thousandths into text-space units; the font box is the union of
    // every glyph's box.
    write("<< /Type /Font /Subtype /Type3 /Name /" + font.baseName + " /FontBBox [" + num(box.left()) + ' ' +
          num(-box.bottom()) + ' ' + num(box.right()) + ' ' + num(-box.top()) +
          "] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << " + procs +
          ">> /Encoding << /Type /Encoding /Differences [0" + names + "] >> /FirstChar 0 /LastChar " +
          QByteArray::number(qulonglong(font.codes.size()) - 1) + " /Widths [" + widths +
          "] /Resources << >> /ToUnicode " + QByteArray::number(toUnicodeId) + " 0 R >>\nendobj\n");
}

bool PdfDocument::finish() {
    // A document with nothing drawn still gets one blank page.
    if (!pageOpen_)
        newPage();
    endPage();
    // Fonts are written last, once every page has placed the glyphs and characters they need.
    for (const auto& f : fonts_)
        if (f->outlines)
            writeOutlines(*f);
        else
            writeTrueType(*f);

    QByteArray fonts;
    for (const auto& f : fonts_)
        fonts += '/' + f->resource + ' ' + QByteArray::number(f->id) + " 0 R ";
    beginObject(resourcesId_);
    write("<< /ProcSet [/PDF /Text] /Font << " + fonts + ">> >>\nendobj\n");

    QByteArray kids;
    for (int id : pageIds_)
        kids += QByteArray::number(id) + " 0 R ";
    beginObject(pagesId_);
    write("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(qulonglong(pageIds_.size())) +
          " >>\nendobj\n");

    const int infoId = reserve();
    beginObject(infoId);
    write("<< /Title " + textString(title) + " /Creator " + textString(creator) + " /Producer " +
          textString(creator) + " >>\nendobj\n");
    const int catalogId = reserve();
    beginObject(catalogId);
    write("<< /Type /Catalog /Pages " + QByteArray::number(pagesId_) + " 0 R >>\nendobj\n");

    const qint64 xref = offset_;
    // Each entry is exactly 20 bytes: a ten-digit offset, the generation, n or f, a space and a
    // newline. Entries follow in object-number order after the free entry for object 0.
    QByteArray index = "xref\n0 " + QByteArray::number(qulonglong(offsets_.size() + 1)) + "\n0000000000 65535 f \n";
    for (qint64 o : offsets_)
        index += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    write(index);
    write("trailer\n<< /Size " + QByteArray::number(qulonglong(offsets_.size() + 1)) + " /Root " +
          QByteArray::number(catalogId) + " 0 R /Info " + QByteArray::number(infoId) + " 0 R >>\nstartxref\n" +
          QByteArray::number(xref) + "\n%%EOF\n");
    // False when any write fell short.
    return !failed_;
}

} // namespace fw
