#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

namespace fw {

// One thing drawn on a page, in millimetres from the paper's top-left corner:
// a filled band, a line along a band's edge, or one line of an element's text.
// A page is painted from these, and they are what tests read back.
struct PrintedItem {
    enum class Kind { Fill, Line, Text };
    Kind kind = Kind::Text;
    QRectF rect;      // a line runs from topLeft to topRight
    QColor color;     // fill, line or text colour
    QString text;
    QFont font;       // sized by TextFit::font
    bool alignRight = false;
    QString band;     // name of the band it belongs to
    QString element;  // name of the element of a text
};

} // namespace fw
