#pragma once

#include <QString>

class QUrl;

// Fetches one file over HTTP into a local path, holding the caller until the
// transfer ends. The window keeps painting meanwhile but takes no input.
// The body goes to a temporary file beside the destination, which is renamed
// over the destination only when the whole body has arrived, so a broken
// download can never be started and never spoils a file already there.
class Downloader {
public:
    // True when the server answered 2xx (after following redirects) with a
    // non-empty body that arrived whole and now sits at path.
    bool fetch(const QUrl& address, const QString& path);

    // Why the last fetch failed; empty after a success.
    QString errorString() const { return error_; }

private:
    QString error_;
};
