#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QUrl;

// Fetches one file over HTTP, holding the caller until the transfer ends. The
// window keeps painting meanwhile but takes no input.
// A file fetched into a path goes to a temporary file beside it, which is
// renamed over the destination only when the whole body has arrived (and
// passed the check asked for), so a broken or altered download can never be
// started and never spoils a file already there.
class Downloader {
public:
    enum class Failure {
        None,
        Local,    // the file could not be written here
        NotFound, // the server answered 404
        Remote,   // no answer, another HTTP error, a body cut short or empty
        Rejected, // the body arrived whole but the check refused it
    };

    // Given the whole body, the reason to refuse it (for the user, in
    // Portuguese), or an empty text to accept it.
    using Check = std::function<QString(const QByteArray& body)>;

    // True when the server answered 2xx (after following redirects) with a
    // non-empty body that arrived whole and now sits at path. With a check,
    // a body it refuses is not written and the check's reason is the error.
    bool fetch(const QUrl& address, const QString& path, const Check& check = {});

    // A small file into memory; a body over maxBytes is refused.
    bool fetchSmall(const QUrl& address, QByteArray& body, qint64 maxBytes = 64 * 1024);

    // Why the last fetch failed; empty after a success. The text of a local
    // failure or of a refusal is meant for the user, in Portuguese.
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
