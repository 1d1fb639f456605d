/*
 * Reads INI text into a hash of sections, each a hash of keys to values, with section and key
 * names stored in upper case so that value() can match them without regard to case. load reads the
 * file's bytes and passes them to fromBytes. Lines that come before any section header go under
 * the empty section name.
 */
#include "IniFile.h"

#include "Windows1252.h"

#include <QFile>
#include <QStringDecoder>

namespace fw {

IniFile IniFile::load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return IniFile();
    return fromBytes(f.readAll());
}

IniFile IniFile::fromBytes(const QByteArray& raw) {
    QByteArray bytes = raw;
    // The UTF-8 byte order mark is removed before the decoding check.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Any invalid UTF-8 sequence makes the whole file be decoded again as Windows-1252, not just
    // the bad part.
    if (utf8.hasError())
        text = Windows1252::decode(bytes);

    IniFile ini;
    QString section;
    const auto lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Trimming also removes the '\r' that CRLF line endings leave after splitting on '\n'.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype end = line.indexOf(QLatin1Char(']'));
            // A header without ']' takes the rest of the line as its name, so "[ main ]" and
            // "[main" both give "MAIN".
            section = (end < 0 ? line.mid(1) : line.mid(1, end - 1)).trimmed().toUpper();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines with no '=', or with '=' as their first character, are skipped.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toUpper();
        auto& keys = ini.sections_[section];
        if (!keys.contains(key)) // the first occurrence wins, as on Windows
            keys.insert(key, line.mid(eq + 1).trimmed());
    }
    return ini;
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const {
    const auto s = sections_.constFind(section.toUpper());
    if (s == sections_.constEnd())
        return defaultValue;
    const auto k = s->constFind(key.toUpper());
    return k == s->constEnd() ? defaultValue : *k;
}

} // namespace fw
