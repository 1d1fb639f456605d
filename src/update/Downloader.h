#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QUrl;

// Fetches one file over HTTP, holding the caller until the transfer ends. The
// window keeps painting meanwhile but takes no input.
// A file fetched into a path goes to a temporary file beside it, which is
// renamed over the destination only when the whole body has arrived (and
// matched the digest asked for), so a broken or altered download can never be
// started and never spoils a file already there.
class Downloader {
public:
    enum class Failure {
        None,
        Local,    // the file could not be written here
        NotFound, // the server answered 404
        Remote,   // no answer, another HTTP error, a body cut short or empty
        Checksum, // the body arrived whole but its SHA-256 is not the one expected
    };

    // True when the server answered 2xx (after following redirects) with a
    // non-empty body that arrived whole and now sits at path. With sha256
    // (32 bytes), a body of another digest is refused and nothing is written.
    bool fetch(const QUrl& address, const QString& path, const QByteArray& sha256 = {});

    // A small file into memory; a body over maxBytes is refused.
    bool fetchSmall(const QUrl& address, QByteArray& body, qint64 maxBytes = 64 * 1024);

    // Why the last fetch failed; empty after a success. The text of a local
    // failure is meant for the user, in Portuguese.
    QString errorString() const { return error_; }
    Failure failure() const { return failure_; }

private:
    // Runs the transfer, handing each piece of a 2xx body to write, which
    // returns false (after saying why) to stop it.
    bool transfer(const QUrl& address, const std::function<bool(const QByteArray&)>& write);
    bool fail(Failure failure, const QString& error);

    QString error_;
    Failure failure_ = Failure::None;
};
