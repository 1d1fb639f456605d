#pragma once

#include <QString>

namespace fw {

// Where the embedded engine keeps its lock files. The engine writes and maps
// files there, so it must be a folder no other user could have made or can
// write: a folder of ours under the user's runtime folder when that is
// private (XDG_RUNTIME_DIR, owned by us, mode 0700), else firebird-lock in
// the program's folder under the user's cache folder (cacheDir, as
// ~/.cache/varnel), made with its parents before the engine runs (so the
// engine, run as root, does not make it and give it to its own user) and
// checked: a real folder, not a link, owned by us, mode 0700. Never a shared
// place such as the temporary folder, where another user could make it
// first. Throws DbError, in words, when even that folder is not private.
// Where the platform has no such checks (Windows), gives the empty text: the
// engine's default is kept.
QString embeddedLockFolder(const QString& runtimeDir, const QString& cacheDir);

// Sets FIREBIRD_LOCK to embeddedLockFolder() of this session and user, unless set already.
void prepareEmbeddedLock();

} // namespace fw
