/*
 * Runs one SQL statement straight through Firebird's object client interface, with none of the
 * program's own code in between. Impl holds the master interface, a throwing status wrapper, one
 * attachment, the single transaction the constructor starts, and the current statement with its
 * input and output metadata. The calls must come in order: construct, then prepare, then read as
 * many times as needed. A read before any prepare dereferences a null metadata pointer. Every
 * FbException leaves as a std::runtime_error carrying the formatted status text.
 */
#include "BareEngine.h"

#include <QRegularExpression>
#include <firebird/Interface.h>
#include <cstring>
#include <stdexcept>

using namespace Firebird;

struct BareEngine::Impl {
    IMaster* master = fb_get_master_interface();
    // Because every call is given this ThrowStatusWrapper, any failing call throws FbException
    // instead of returning an error code.
    ThrowStatusWrapper status{master->getStatus()};
    IAttachment* attachment = nullptr;
    ITransaction* transaction = nullptr;
    IStatement* statement = nullptr;
    IMessageMetadata* in = nullptr;
    IMessageMetadata* out = nullptr;

    // The statement is freed before the transaction commits and the attachment detaches. Errors
    // are swallowed because a destructor must not throw. The status object is disposed of last,
    // since every call above uses it.
    ~Impl() {
        try {
            release();
            if (transaction)
                transaction->commit(&status);
            if (attachment)
                attachment->detach(&status);
        } catch (const FbException&) {
        }
        status.dispose();
    }
    // Clearing the pointers makes a second call do nothing. That matters because prepare and the
    // destructor both call release.
    void release() {
        if (in)
            in->release();
        if (out)
            out->release();
        if (statement)
            statement->free(&status);
        in = out = nullptr;
        statement = nullptr;
    }
};

namespace {

// Turns the exception's status vector into readable text for runtime_error. The text is limited to
// the 512-byte buffer.
std::runtime_error failure(const FbException& e) {
    char text[512];
    fb_get_master_interface()->getUtilInterface()->formatStatus(text, sizeof text, e.getStatus());
    return std::runtime_error(text);
}

} // namespace

BareEngine::BareEngine(const QString& location, const QString& user, const QString& password, const QString& charset)
    : d(new Impl) {
    try {
        IUtil* util = d->master->getUtilInterface();
        // The DPB carries user, password and character set as UTF-8 strings. It is disposed of
        // once attachDatabase has copied what it needs.
        IXpbBuilder* dpb = util->getXpbBuilder(&d->status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&d->status, isc_dpb_user_name, user.toUtf8().constData());
        dpb->insertString(&d->status, isc_dpb_password, password.toUtf8().constData());
        dpb->insertString(&d->status, isc_dpb_lc_ctype, charset.toUtf8().constData());
        IProvider* provider = d->master->getDispatcher();
        d->attachment = provider->attachDatabase(&d->status, location.toUtf8().constData(),
                                                 dpb->getBufferLength(&d->status), dpb->getBuffer(&d->status));
        provider->release();
        dpb->dispose();
        // Read committed with record versions, nowait and read-only. A lock conflict fails at once
        // instead of waiting, and the transaction can never write.
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_nowait,
                                     isc_tpb_read};
        d->transaction = d->attachment->startTransaction(&d->status, sizeof tpb, tpb);
    } catch (const FbException& e) {
        throw failure(e);
    }
}

BareEngine::~BareEngine() = default;

void BareEngine::prepare(const QString& sql) {
    try {
        // Releases any earlier statement and its metadata first, so each prepare replaces the last
        // one.
        d->release();
        // The benchmark's statements name their parameters; the engine takes "?".
        QString positional = sql;
        // Every ":name" becomes "?", and the values are then matched by position. For example
        // "proj_tipo=:tipo and PROJ_ANO >= :a1" becomes "proj_tipo=? and PROJ_ANO >= ?".
        positional.replace(QRegularExpression(QStringLiteral(":[A-Za-z_][A-Za-z0-9_]*")), QStringLiteral("?"));
        d->statement = d->attachment->prepare(&d->status, d->transaction, 0, positional.toUtf8().constData(), 3,
                                              IStatement::PREPARE_PREFETCH_METADATA);
        d->in = d->statement->getInputMetadata(&d->status);
        d->out = d->statement->getOutputMetadata(&d->status);
    } catch (const FbException& e) {
        throw failure(e);
    }
}

int BareEngine::read(const std::vector<QVariant>& params, int maxRows, const QString& blobColumn, Blobs blobs) {
    try {
        std::vector<unsigned char> inBuffer(d->in->getMessageLength(&d->status));
        // Extra values in params are ignored. Statement parameters with no value keep the zero
        // bytes of the fresh buffer.
        for (unsigned i = 0; i < d->in->getCount(&d->status) && i < params.size(); ++i) {
            unsigned char* at = inBuffer.data() + d->in->getOffset(&d->status, i);
            // A zero null indicator marks the value as present.
            std::memset(inBuffer.data() + d->in->getNullOffset(&d->status, i), 0, sizeof(short));
            // The low bit flags a nullable column, so masking it lets SQL_LONG+1 match the
            // SQL_LONG case.
            switch (d->in->getType(&d->status, i) & ~1u) {
            case SQL_SHORT: {
                const short v = short(params[i].toInt());
                std::memcpy(at, &v, sizeof v);
                break;
            }
            case SQL_LONG: {
                const int v = params[i].toInt();
                std::memcpy(at, &v, sizeof v);
                break;
            }
            case SQL_INT64: {
                const qint64 v = params[i].toLongLong();
                std::memcpy(at, &v, sizeof v);
                break;
            }
            // A varying value is a 2-byte length followed by the bytes, clipped to the declared
            // length. For example, "abcdef" with a length of 4 stores 4, then "abcd".
            case SQL_VARYING: {
                const QByteArray text = params[i].toString().toLatin1();
                const unsigned short length =
                    static_cast<unsigned short>(std::min<qsizetype>(text.size(), d->in->getLength(&d->status, i)));
                std::memcpy(at, &length, sizeof length);
                std::memcpy(at + sizeof length, text.constData(), length);
                break;
            }
            // Fixed-width text is filled with spaces first, so a shorter value ends up
            // space-padded and a longer one is cut at the width.
            case SQL_TEXT: {
                const QByteArray text = params[i].toString().toLatin1();
                const unsigned width = d->in->getLength(&d->status, i);
                std::memset(at, ' ', width);
                std::memcpy(at, text.constData(), std::min<size_t>(size_t(text.size()), width));
                break;
            }
            case SQL_BLOB: {
                const QByteArray text = params[i].toString().toLatin1();
                ISC_QUAD id;
                // The blob is written in the same transaction as one segment, and its id then goes
                // into the message as the parameter.
                IBlob* blob = d->attachment->createBlob(&d->status, d->transaction, &id, 0, nullptr);
                blob->putSegment(&d->status, unsigned(text.size()), text.constData());
                blob->close(&d->status);
                std::memcpy(at, &id, sizeof id);
                break;
            }
            default:
                throw std::runtime_error("parameter type not handled by the bare engine");
            }
        }
        // When several aliases match, the last one wins. A value of -1 means no blob is read for
        // any row.
        int blobIndex = -1;
        const unsigned columns = d->out->getCount(&d->status);
        for (unsigned i = 0; i < columns; ++i)
            if (blobColumn == QLatin1String(d->out->getAlias(&d->status, i)))
                blobIndex = int(i);
        IResultSet* cursor = d->statement->openCursor(&d->status, d->transaction, d->in, inBuffer.data(), d->out, 0);
        std::vector<unsigned char> row(d->out->getMessageLength(&d->status));
        // Skips a null blob. Otherwise it pulls the whole blob in 16 KiB segments and throws the
        // bytes away, so the timing includes their transfer.
        auto readBlob = [&](const std::vector<unsigned char>& from) {
            const unsigned idx = unsigned(blobIndex);
            short isNull = 0;
            std::memcpy(&isNull, from.data() + d->out->getNullOffset(&d->status, idx), sizeof isNull);
            if (isNull)
                return;
            ISC_QUAD id;
            std::memcpy(&id, from.data() + d->out->getOffset(&d->status, idx), sizeof id);
            IBlob* blob = d->attachment->openBlob(&d->status, d->transaction, &id, 0, nullptr);
            char segment[16384];
            unsigned got = 0;
            while (blob->getSegment(&d->status, sizeof segment, segment, &got) != IStatus::RESULT_NO_DATA) {
            }
            blob->close(&d->status);
        };
        int rows = 0;
        std::vector<unsigned char> last;
        // A negative maxRows reads until the cursor is exhausted. A positive one stops without
        // fetching past that row.
        while ((maxRows < 0 || rows < maxRows) && cursor->fetchNext(&d->status, row.data()) == IStatus::RESULT_OK) {
            ++rows;
            if (blobIndex >= 0 && (blobs == Blobs::All || (blobs == Blobs::First && rows == 1)))
                readBlob(row);
            // Each row is copied so that, after the loop, only the final row's blob is opened.
            // With maxRows 50 that is the 50th row.
            if (blobs == Blobs::Last)
                last = row;
        }
        if (blobIndex >= 0 && blobs == Blobs::Last && !last.empty())
            readBlob(last);
        cursor->close(&d->status);
        return rows;
    } catch (const FbException& e) {
        throw failure(e);
    }
}
