#pragma once

#include <QString>
#include <QStringList>

namespace fw {

// A statement with its named parameters (":ano") turned into the server's
// positional markers ("?"). Names are kept in order of appearance, in upper
// case; a name used twice appears twice.
struct SqlParams {
    QString sql;
    QStringList names;

    // Colons inside quoted strings, quoted identifiers and comments are left alone.
    static SqlParams parse(const QString& text);
};

} // namespace fw
