#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;

namespace fw {

class FontFace;
class GlyphTable;

// A PDF written straight to a device, page after page, in millimetres from
// the paper's top-left corner. Text is set glyph after glyph as the report
// measured it, in TrueType faces embedded whole (so a page costs a few
// bytes a character, and the text can still be searched and copied). A face
// that stands in for characters the font lacks goes in as a font of its own;
// one that is not TrueType, as the outlines of the glyphs used.
class PdfDocument {
public:
    PdfDocument(QIODevice& out, double widthMm, double heightMm);
    ~PdfDocument();

    // Whether the face of a font can go into the document.
    static bool canEmbed(const QFont& font);

    QString title;
    QString creator;

    void newPage();
    void fillRect(const QRectF& rect, const QColor& color);
    void line(const QPointF& from, const QPointF& to, double width, const QColor& color);
    // sizeMm: the font's em; the text's baseline starts at the point.
    void text(const QPointF& baseline, const QFont& font, double sizeMm, const QString& text, const QColor& color);
    // Ends the last page and writes fonts, page tree and index. False when
    // the device refused a write.
    bool finish();

private:
    struct Font;
    int reserve();
    void beginObject(int id);
    void write(const QByteArray& bytes);
    void writeStream(int id, const QByteArray& dictionary, const QByteArray& data);
    void endPage();
    void setFill(const QColor& color);
    Font& fontOf(FontFace& face);
    Font& addFont(FontFace& face, bool outlines);
    quint32 moreCode(Font& font, quint32 glyph, char32_t c);
    std::pair<Font*, quint32> outlineCode(Font& first, quint32 glyph, char32_t c);
    void writeTrueType(const Font& font);
    void writeOutlines(const Font& font);

    QIODevice& out_;
    double width_, height_;
    qint64 offset_ = 0;
    bool failed_ = false;
    std::vector<qint64> offsets_; // of each object, by number - 1
    int pagesId_, resourcesId_;
    std::vector<int> pageIds_;
    QByteArray content_; // of the page being drawn
    bool pageOpen_ = false;
    QColor fill_, stroke_;
    double strokeWidth_ = -1;
    std::vector<std::unique_ptr<Font>> fonts_;
    GlyphTable* lastTable_ = nullptr;
    std::vector<Font*> lastFonts_; // by face of the last table: its font, or its first of outlines
};

} // namespace fw
