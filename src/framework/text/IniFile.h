#pragma once

#include <QHash>
#include <QString>

namespace fw {

// A Windows INI file, read only. Section and key names are matched without
// regard to case, as Windows does. The file is taken as UTF-8 when it is
// valid UTF-8 (as Linux editors save it) and as Windows-1252 otherwise.
class IniFile {
public:
    static IniFile load(const QString& path); // a missing file reads as empty
    static IniFile fromBytes(const QByteArray& bytes);

    // The value with blanks around it removed; the default when missing.
    QString value(const QString& section, const QString& key, const QString& defaultValue = QString()) const;

private:
    QHash<QString, QHash<QString, QString>> sections_;
};

} // namespace fw
