#include "Downloader.h"

#include <QDir>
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

QString cannotWrite(const QString& path, const QString& why) {
    return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(QDir::toNativeSeparators(path), why);
}

} // namespace

bool Downloader::fail(Failure failure, const QString& error) {
    failure_ = failure;
    error_ = error;
    return false;
}

bool Downloader::transfer(const QUrl& address, const std::function<bool(const QByteArray&)>& write) {
    QNetworkAccessManager manager;
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kInactivityMs);
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));

    qint64 received = 0;
    bool stopped = false;
    auto drain = [&] {
        const QByteArray chunk = reply->readAll();
        // The body of an error page or of a redirection is not the file.
        if (chunk.isEmpty() || stopped || !isSuccess(httpStatus(*reply)))
            return;
        if (!write(chunk)) {
            stopped = true;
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
    if (stopped)
        return false;
    // The loop also returns when the program is told to end: what came so far
    // may look complete (a body ended by closing has no declared length).
    if (!reply->isFinished()) {
        reply->abort();
        return fail(Failure::Remote, QStringLiteral("transfer interrupted"));
    }
    drain();
    if (stopped)
        return false;

    const int status = httpStatus(*reply);
    bool lengthOk = true;
    const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&lengthOk);
    if (status == 404)
        return fail(Failure::NotFound, reply->errorString());
    if (reply->error() != QNetworkReply::NoError)
        return fail(Failure::Remote, reply->errorString());
    if (!isSuccess(status))
        return fail(Failure::Remote, QStringLiteral("HTTP status %1").arg(status));
    if (received == 0)
        return fail(Failure::Remote, QStringLiteral("empty body"));
    if (lengthOk && received < declared)
        return fail(Failure::Remote, QStringLiteral("body cut short: %1 of %2 bytes").arg(received).arg(declared));
    return true;
}

bool Downloader::fetch(const QUrl& address, const QString& path, const Check& check) {
    failure_ = Failure::None;
    error_.clear();

    // Left uncommitted, the temporary file is removed with this object.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return fail(Failure::Local, cannotWrite(path, file.errorString()));

    // The check sees the body whole; it is held here only when there is one.
    QByteArray body;
    const bool arrived = transfer(address, [&](const QByteArray& chunk) {
        if (file.write(chunk) != chunk.size())
            return fail(Failure::Local, cannotWrite(path, file.errorString()));
        if (check)
            body += chunk;
        return true;
    });
    if (!arrived)
        return false;
    if (check) {
        const QString refusal = check(body);
        if (!refusal.isEmpty())
            return fail(Failure::Rejected, refusal);
    }
    if (!file.commit())
        return fail(Failure::Local, cannotWrite(path, file.errorString()));
    return true;
}

bool Downloader::fetchSmall(const QUrl& address, QByteArray& body, qint64 maxBytes) {
    failure_ = Failure::None;
    error_.clear();
    body.clear();
    return transfer(address, [&](const QByteArray& chunk) {
        if (body.size() + chunk.size() > maxBytes)
            return fail(Failure::Remote, QStringLiteral("body over %1 bytes").arg(maxBytes));
        body += chunk;
        return true;
    });
}
