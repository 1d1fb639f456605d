#include "Downloader.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>
#include <memory>

namespace {

// A server that stops sending for this long is given up on.
constexpr int kInactivityMs = 60 * 1000;

// The HTTP status of the reply, or 0 when it has none (yet, or not HTTP).
int httpStatus(const QNetworkReply& reply) {
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool isSuccess(int status) {
    return status >= 200 && status < 300;
}

} // namespace

bool Downloader::fetch(const QUrl& address, const QString& path) {
    error_.clear();

    // Left uncommitted, the temporary file is removed with this object.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        error_ = file.errorString();
        return false;
    }

    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kInactivityMs);
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));

    qint64 received = 0;
    bool writeFailed = false;
    auto drain = [&] {
        const QByteArray chunk = reply->readAll();
        // The body of an error page or of a redirection is not the file.
        if (chunk.isEmpty() || writeFailed || !isSuccess(httpStatus(*reply)))
            return;
        if (file.write(chunk) != chunk.size()) {
            writeFailed = true;
            reply->abort();
            return;
        }
        received += chunk.size();
    };
    QObject::connect(reply.get(), &QIODevice::readyRead, drain);

    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    drain();

    const int status = httpStatus(*reply);
    bool lengthOk = true;
    const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&lengthOk);
    if (writeFailed)
        error_ = file.errorString();
    else if (reply->error() != QNetworkReply::NoError)
        error_ = reply->errorString();
    else if (!isSuccess(status))
        error_ = QStringLiteral("HTTP status %1").arg(status);
    else if (received == 0)
        error_ = QStringLiteral("empty body");
    else if (lengthOk && received < declared)
        error_ = QStringLiteral("body cut short: %1 of %2 bytes").arg(received).arg(declared);
    else if (!file.commit())
        error_ = file.errorString();
    return error_.isEmpty();
}
