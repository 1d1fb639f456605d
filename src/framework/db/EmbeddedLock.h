#pragma once

#include <QString>

namespace fw {

// Where the embedded engine keeps its lock files. The engine writes and maps
// files there, so it must be a folder no other user could have made or can
// write: a folder of ours under the user's runtime folder when that is
// private (XDG_RUNTIME_DIR, owned by us, mode 0700), else varnel-firebird-<uid>
// under the temporary folder, made with mode 0700 and checked (a real folder,
// not a link, owned by us, no group or other permission). Throws DbError, in
// words, when neither can be had. Where the platform has no such checks
// (Windows), gives the empty text: the engine's default is kept.
QString embeddedLockFolder(const QString& runtimeDir, const QString& tempDir);

// Sets FIREBIRD_LOCK to embeddedLockFolder() of this session, unless set already.
void prepareEmbeddedLock();

} // namespace fw
