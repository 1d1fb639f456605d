#pragma once

#include <QString>

namespace fw {

// The folders a program installed for every user keeps its settings and data
// in, since it cannot write beside its executable. Each names the program's
// own subfolder, which may not exist yet.
class StandardFolders {
public:
    // The user's settings: $XDG_CONFIG_HOME/program (~/.config/program).
    static QString userConfig(const QString& program);
    // The machine's settings: /etc/program; empty where there is no such place.
    static QString systemConfig(const QString& program);
    // The user's data: $XDG_DATA_HOME/program (~/.local/share/program).
    static QString userData(const QString& program);
    // The user's cache: $XDG_CACHE_HOME/program (~/.cache/program).
    static QString userCache(const QString& program);
    // The user's download folder itself (~/Downloads, or as xdg-user-dirs
    // names it); the home folder where there is none.
    static QString userDownloads();
};

} // namespace fw
