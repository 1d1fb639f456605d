#include "Connection.h"

#include "DbError.h"
#include "FbClient.h"
#include "framework/text/Windows1252.h"

#include <QDir>
#include <QFile>

#include <cstring>

#include <unistd.h>

namespace fw {

using namespace Firebird;

Connection::Connection(const QString& name, QObject* parent) : QObject(parent), name_(name) {}

Connection::~Connection() {
    close();
}

void Connection::prepareEmbeddedEnvironment() {
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    const QString dir = QDir::temp().filePath(QStringLiteral("varnel-firebird-%1").arg(getuid()));
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
}

void Connection::open() {
    if (connected())
        return;
    prepareEmbeddedEnvironment();
    fb::Status st;
    IXpbBuilder* dpb = fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    st.check();
    dpb->insertString(&st, isc_dpb_user_name, user_.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, password_.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, charset_.toUtf8().constData());
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    // The location is handed over as UTF-8.
    dpb->insertTag(&st, isc_dpb_utf8_filename);
    st.check();
    IProvider* provider = fb::master()->getDispatcher();
    const QByteArray location = location_.toUtf8();
    IAttachment* att = provider->attachDatabase(&st, location.constData(), dpb->getBufferLength(&st),
                                                dpb->getBuffer(&st));
    dpb->dispose();
    provider->release();
    st.check();
    attachment_ = att;
}

void Connection::close() {
    if (!attachment_)
        return;
    emit closing();
    // A successful rollback, commit or detach releases the interface; after a
    // failure (a lost server) we let go of it ourselves.
    auto finish = [](auto* iface, auto&& call) {
        fb::Status st;
        call(iface, st);
        if (st.failed())
            iface->release();
    };
    if (transaction_)
        finish(transaction_, [](ITransaction* t, fb::Status& st) { t->rollback(&st); });
    if (readTransaction_)
        finish(readTransaction_, [](ITransaction* t, fb::Status& st) { t->commit(&st); });
    finish(attachment_, [](IAttachment* a, fb::Status& st) { a->detach(&st); });
    transaction_ = nullptr;
    readTransaction_ = nullptr;
    attachment_ = nullptr;
}

namespace {
bool isUtf8(const QString& charset) {
    return charset.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0 ||
           charset.compare(QLatin1String("UNICODE_FSS"), Qt::CaseInsensitive) == 0;
}
} // namespace

QByteArray Connection::encodeText(const QString& text) const {
    if (isUtf8(charset_))
        return text.toUtf8();
    const QChar missing = Windows1252::firstMissing(text);
    if (!missing.isNull())
        throw DbError(QStringLiteral("O caractere \"%1\" (U+%2) não existe no conjunto de caracteres do banco de "
                                     "dados (Windows-1252) e não pode ser gravado.")
                          .arg(missing)
                          .arg(QString::number(missing.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))));
    return Windows1252::encode(text);
}

QString Connection::decodeText(const char* data, int size) const {
    if (size < 0)
        size = int(std::strlen(data));
    if (isUtf8(charset_))
        return QString::fromUtf8(data, size);
    return Windows1252::decode(QByteArray::fromRawData(data, size));
}

unsigned Connection::charsetId() const {
    if (isUtf8(charset_))
        return 4; // UTF8
    if (charset_.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0)
        return 0;
    return 53; // WIN1252
}

IAttachment* Connection::attachment() const {
    if (!attachment_)
        throw DbError(QStringLiteral("Database %1 is not connected").arg(name_));
    return attachment_;
}

ITransaction* Connection::readTransaction() {
    if (!readTransaction_)
        readTransaction_ = fb::startTransaction(attachment(), fb::TxKind::ReadOnly);
    return readTransaction_;
}

void Connection::startTransaction() {
    if (transaction_)
        throw DbError(QStringLiteral("Transaction is already active"));
    transaction_ = fb::startTransaction(attachment(), fb::TxKind::ReadWrite);
}

void Connection::commit() {
    endTransaction(true);
}

void Connection::rollback() {
    endTransaction(false);
}

void Connection::endTransaction(bool commit) {
    if (!transaction_)
        throw DbError(QStringLiteral("No transaction is active"));
    emit transactionEnding();
    fb::Status st;
    if (commit) {
        transaction_->commit(&st);
        if (st.failed()) {
            // A failed commit leaves the transaction open: the caller may roll it back.
            st.check();
        }
        transaction_ = nullptr; // a successful commit released the interface
        return;
    }
    transaction_->rollback(&st);
    if (st.failed()) {
        // The transaction is gone with the attachment; forget it and report.
        transaction_->release();
        transaction_ = nullptr;
        st.check();
    }
    transaction_ = nullptr;
}

} // namespace fw
