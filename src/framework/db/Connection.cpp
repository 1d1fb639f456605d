#include "Connection.h"

#include "DbError.h"
#include "EmbeddedLock.h"
#include "FbClient.h"
#include "framework/text/Windows1252.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <exception>
#include <ibase.h>

#include <unistd.h>

namespace fw {

using namespace Firebird;

struct Connection::Handles {
    fb::Ref<IAttachment> attachment;
    fb::Ref<ITransaction> transaction;
    fb::Ref<ITransaction> readTransaction;
};

Connection::Connection(const QString& name, QObject* parent)
    : QObject(parent), name_(name), h_(new Handles) {}

Connection::~Connection() {
    close();
}

void Connection::prepareEmbeddedEnvironment() {
    prepareEmbeddedLock();
}

void Connection::open() {
    if (connected())
        return;
    prepareEmbeddedEnvironment();
    fb::Status st;
    // Every call clears the status first: each one is checked on its own.
    fb::Ref<IXpbBuilder> dpb(fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
    st.check();
    dpb->insertString(&st, isc_dpb_user_name, user_.toUtf8().constData());
    st.check();
    dpb->insertString(&st, isc_dpb_password, password_.toUtf8().constData());
    st.check();
    dpb->insertString(&st, isc_dpb_lc_ctype, charset_.toUtf8().constData());
    st.check();
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    st.check();
    // The location is handed over as UTF-8.
    dpb->insertTag(&st, isc_dpb_utf8_filename);
    st.check();
    const unsigned length = dpb->getBufferLength(&st);
    st.check();
    const unsigned char* buffer = dpb->getBuffer(&st);
    st.check();
    fb::Ref<IProvider> provider(fb::master()->getDispatcher());
    const QByteArray location = location_.toUtf8();
    fb::Ref<IAttachment> att(provider->attachDatabase(&st, location.constData(), length, buffer));
    st.check();
    const unsigned char items[] = {isc_info_attachment_id, isc_info_end};
    unsigned char info[32] = {};
    att->getInfo(&st, sizeof items, items, sizeof info, info);
    st.check();
    h_->attachment = std::move(att);
    lost_ = false;
    attachmentId_ = 0;
    // The item, a two-byte length, then the number: all little-endian.
    if (info[0] == isc_info_attachment_id) {
        const int size = info[1] | (info[2] << 8);
        for (int i = std::min(size, 8) - 1; i >= 0; --i)
            attachmentId_ = (attachmentId_ << 8) | info[3 + i];
    }
}

void Connection::close() {
    lost_ = false;
    // Opened next perhaps on another database.
    precisions_.clear();
    if (!h_->attachment)
        return;
    emit closing();
    // A successful rollback, commit or detach releases the interface; after a
    // failure (a lost server) the owner lets go of it.
    fb::Status st;
    fb::end(h_->transaction, [](ITransaction* t, CheckStatusWrapper* s) { t->rollback(s); }, st);
    fb::end(h_->readTransaction, [](ITransaction* t, CheckStatusWrapper* s) { t->commit(s); }, st);
    fb::end(h_->attachment, [](IAttachment* a, CheckStatusWrapper* s) { a->detach(s); }, st);
    // Statements still prepared on it are prepared again on the next attachment.
    ++generation_;
}

bool Connection::connected() const {
    return bool(h_->attachment);
}

bool Connection::inTransaction() const {
    return bool(h_->transaction);
}

ITransaction* Connection::explicitTransaction() const {
    return h_->transaction.get();
}

IAttachment* Connection::attachment() const {
    if (!h_->attachment && lost_)
        throw DbError(QStringLiteral("connection lost to database %1").arg(name_), {isc_conn_lost});
    if (!h_->attachment)
        throw DbError(QStringLiteral("Database %1 is not connected").arg(name_));
    return h_->attachment.get();
}

ITransaction* Connection::readTransaction() {
    if (!h_->readTransaction)
        h_->readTransaction = fb::startTransaction(attachment(), fb::TxKind::ReadOnly);
    return h_->readTransaction.get();
}

void Connection::dropLostAttachment() {
    // The old handles are dead: let go of them and attach again, now or,
    // while the server is away, at a later try.
    h_->readTransaction.reset();
    h_->attachment.reset();
    ++generation_;
    lost_ = true;
}

bool Connection::recoverFrom(const DbError& failure) {
    if (!failure.isConnectionLost() || h_->transaction)
        return false;
    if (h_->attachment)
        dropLostAttachment();
    reopenIfMarkedLost();
    return true;
}

void Connection::reattachIfLost() {
    if (h_->transaction)
        return;
    if (h_->attachment) {
        fb::Status st;
        h_->attachment->ping(&st);
        if (!st.failed())
            return;
        try {
            st.check();
        } catch (const DbError& e) {
            if (!e.isConnectionLost())
                throw;
        }
        dropLostAttachment();
    }
    reopenIfMarkedLost();
}

void Connection::reopenIfMarkedLost() {
    if (!lost_ || h_->transaction)
        return;
    try {
        open();
    } catch (const DbError& e) {
        // Still away: said as the lost connection it is, whatever the reason.
        std::vector<long> codes = e.codes();
        codes.push_back(isc_conn_lost);
        throw DbError(e.message(), std::move(codes));
    }
}

void Connection::startTransaction() {
    if (h_->transaction)
        throw DbError(QStringLiteral("Transaction is already active"));
    reopenIfMarkedLost();
    // Nothing is written yet: on a fresh attachment it starts as asked.
    h_->transaction = onceMoreIfLost([this] { return fb::startTransaction(attachment(), fb::TxKind::ReadWrite); });
}

void Connection::commit() {
    endTransaction(true);
}

void Connection::rollback() {
    endTransaction(false);
}

void Connection::endTransaction(bool commit) {
    if (!h_->transaction)
        throw DbError(QStringLiteral("No transaction is active"));
    // Cursors of the transaction read their rest first. When that fails (the
    // connection is gone) a commit is not tried, but a rollback still ends
    // the transaction: a transaction left behind would keep the connection
    // from ever being attached again.
    std::exception_ptr unread;
    try {
        emit transactionEnding();
    } catch (const DbError&) {
        if (commit)
            throw;
        unread = std::current_exception();
    }
    fb::Status st;
    if (commit) {
        // A failed commit leaves the transaction open: the caller may roll it back.
        h_->transaction->commit(&st);
        st.check();
        h_->transaction.forget(); // a successful commit released the interface
        return;
    }
    // After a failed rollback the transaction is gone with the attachment:
    // forget it and report.
    fb::end(h_->transaction, [](ITransaction* t, CheckStatusWrapper* s) { t->rollback(s); }, st);
    if (unread)
        std::rethrow_exception(unread);
    st.check();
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
                          .arg(QString::number(missing.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))),
                      {isc_transliteration_failed});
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

} // namespace fw
