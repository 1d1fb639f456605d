/*
 * Scans the statement text once, copying it to the output, while each :name outside quotes and
 * comments becomes a ? and its upper-cased name is appended, so names line up with markers by
 * position.
 */
#include "SqlParams.h"

namespace fw {

namespace {
bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}
} // namespace

SqlParams SqlParams::parse(const QString& text) {
    SqlParams out;
    out.sql.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Copy up to the closing quote; a doubled quote stays inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (text[j] == c) {
                    if (j + 1 < n && text[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // With no closing quote, j stops at n and mid copies the rest of the text.
            out.sql += text.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            qsizetype j = text.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out.sql += text.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            qsizetype j = text.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment runs to the end of the text.
            j = j < 0 ? n : j + 2;
            out.sql += text.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameChar(text[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(text[j]))
                ++j;
            // For ":ano = 1", ANO is recorded and "? = 1" is emitted; a colon not followed by a
            // name character stays as is.
            out.names << text.mid(i + 1, j - i - 1).toUpper();
            out.sql += QLatin1Char('?');
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

} // namespace fw
