#pragma once

#include <QByteArray>
#include <QString>

namespace fw {

// The Windows-1252 code page, in which the sibling Windows system keeps its
// texts: password encodings work on these bytes, and Config.ini is saved in it.
class Windows1252 {
public:
    // Characters the code page lacks become '?', as Windows converts them.
    static QByteArray encode(const QString& text);
    // The first character of the text the code page lacks; null when all fit.
    static QChar firstMissing(const QString& text);
    // Bytes the code page leaves undefined map to the same code points (C1 controls).
    static QString decode(const QByteArray& bytes);
};

} // namespace fw
