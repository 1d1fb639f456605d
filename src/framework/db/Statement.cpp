#include "Statement.h"

#include "Connection.h"
#include "DbError.h"
#include "FbClient.h"
#include "framework/text/Windows1252.h"

#include <cstring>
#include <ibase.h>

namespace fw {

using namespace Firebird;

namespace {

constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUnicodeFss = 3;
constexpr unsigned kCharsetUtf8 = 4;

// Text of a column: UTF-8 when the server says so; otherwise Windows-1252,
// the code page of the shared databases' WIN1252 and NONE columns.
QString decodeColumnText(const char* s, int len, unsigned charset) {
    if (charset == kCharsetUtf8 || charset == kCharsetUnicodeFss)
        return QString::fromUtf8(s, len);
    return Windows1252::decode(QByteArray::fromRawData(s, len));
}

struct Column {
    unsigned type = 0;
    int scale = 0;
    int subType = 0;
    unsigned charset = 0;
    unsigned length = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

FieldType fieldTypeOf(const Column& c) {
    switch (c.type) {
    case SQL_SHORT:
        return c.scale ? FieldType::Decimal : FieldType::SmallInt;
    case SQL_LONG:
        return c.scale ? FieldType::Decimal : FieldType::Integer;
    case SQL_INT64:
        return c.scale ? FieldType::Decimal : FieldType::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FieldType::Double;
    case SQL_TIMESTAMP:
        return FieldType::DateTime;
    case SQL_TYPE_DATE:
        return FieldType::Date;
    case SQL_TYPE_TIME:
        return FieldType::Time;
    case SQL_BLOB:
        return c.subType == 1 ? FieldType::Memo : FieldType::Blob;
    case SQL_BOOLEAN:
        return FieldType::Boolean;
    default:
        return c.charset == kCharsetOctets ? FieldType::Bytes : FieldType::String;
    }
}

std::int64_t readInt(const unsigned char* p, unsigned type) {
    switch (type) {
    case SQL_SHORT: {
        std::int16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case SQL_LONG: {
        std::int32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    default: {
        std::int64_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    }
}

QTime decodeTime(ISC_TIME t) {
    unsigned h, m, s, frac;
    fb::util()->decodeTime(t, &h, &m, &s, &frac);
    return QTime(int(h), int(m), int(s), int(frac / 10));
}

QDate decodeDate(ISC_DATE d) {
    unsigned y, m, day;
    fb::util()->decodeDate(d, &y, &m, &day);
    return QDate(int(y), int(m), int(day));
}

} // namespace

struct Statement::Impl {
    fb::Ref<IStatement> stmt;
    fb::Ref<IMessageMetadata> outMeta;
    std::vector<Column> outCols;
    std::vector<unsigned char> outBuf;
    fb::Ref<IResultSet> cursor;
    int generation = 0; // of the connection's attachment it was prepared on
    bool cursorExplicit = false;
    // Where the rows of the last cursor were read: their blob ids are valid
    // only in that transaction, and stay readable after the cursor closes.
    bool rowsFromExplicit = false;

    const Connection* connection = nullptr;

    // Prepared on an attachment the server ended and the connection let go
    // of: the client library no longer knows its handles.
    bool stale() const { return stmt && generation != connection->generation(); }

    void releaseCursor() {
        if (stale()) {
            cursor.forget();
            return;
        }
        fb::Status st;
        fb::end(cursor, [](IResultSet* c, CheckStatusWrapper* s) { c->close(s); }, st);
    }

    Value decode(unsigned i) const {
        const Column& c = outCols[i];
        const unsigned char* base = outBuf.data();
        std::int16_t nullFlag;
        std::memcpy(&nullFlag, base + c.nullOffset, sizeof nullFlag);
        if (nullFlag)
            return Value();
        const unsigned char* p = base + c.offset;
        switch (c.type) {
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            const std::int64_t v = readInt(p, c.type);
            return c.scale ? Value(Decimal(v, -c.scale)) : Value(v);
        }
        case SQL_FLOAT: {
            float f;
            std::memcpy(&f, p, sizeof f);
            return Value(double(f));
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double v;
            std::memcpy(&v, p, sizeof v);
            return Value(v);
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, p, sizeof ts);
            return Value(CivilDateTime{decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time)});
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, p, sizeof d);
            return Value(CivilDateTime{decodeDate(d), QTime(0, 0)});
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, p, sizeof t);
            return Value(CivilDateTime{QDate(), decodeTime(t)});
        }
        case SQL_BLOB: {
            ISC_QUAD q;
            std::memcpy(&q, p, sizeof q);
            return Value(BlobId{quint32(q.gds_quad_high), quint32(q.gds_quad_low)});
        }
        case SQL_BOOLEAN:
            return Value(*p != 0);
        case SQL_VARYING: {
            std::uint16_t len;
            std::memcpy(&len, p, sizeof len);
            const char* s = reinterpret_cast<const char*>(p + 2);
            if (c.charset == kCharsetOctets)
                return Value(QByteArray(s, len));
            return Value(decodeColumnText(s, len, c.charset));
        }
        default: { // SQL_TEXT: fixed width, padded with blanks
            const char* s = reinterpret_cast<const char*>(p);
            if (c.charset == kCharsetOctets)
                return Value(QByteArray(s, int(c.length)));
            int len = int(c.length);
            while (len > 0 && s[len - 1] == ' ')
                --len;
            return Value(decodeColumnText(s, len, c.charset));
        }
        }
    }
};

Statement::Statement(Connection& connection) : d(new Impl), connection_(connection) {
    d->connection = &connection;
}

Statement::~Statement() {
    unprepare();
}

void Statement::unprepare() {
    if (d->stale()) { // the handles went with their attachment: only forgotten
        d->cursor.forget();
        d->stmt.forget();
    }
    d->releaseCursor();
    d->outMeta.reset();
    fb::Status st;
    fb::end(d->stmt, [](IStatement* s, CheckStatusWrapper* w) { s->free(w); }, st);
    d->outCols.clear();
    columns_.clear();
    text_.clear();
}

void Statement::prepare(const QString& text) {
    if (d->stmt && text == text_ && d->generation == connection_.generation())
        return;
    unprepare();
    connection_.reopenIfMarkedLost();
    // Preparing writes nothing: on a fresh attachment it is tried again.
    connection_.onceMoreIfLost([&] { prepareOnce(text); });
}

void Statement::prepareOnce(const QString& text) {
    parsed_ = SqlParams::parse(text);
    IAttachment* att = connection_.attachment();
    ITransaction* tra = connection_.inTransaction() ? connection_.explicitTransaction()
                                                    : connection_.readTransaction();
    fb::Status st;
    // Every call clears the status first, so each one is checked on its own:
    // ok(call) runs the call, then the check.
    auto ok = [&st](auto result) {
        st.check();
        return result;
    };
    const QByteArray sql = connection_.encodeText(parsed_.sql);
    fb::Ref<IStatement> stmt(ok(att->prepare(&st, tra, unsigned(sql.size()), sql.constData(), 3,
                                             IStatement::PREPARE_PREFETCH_METADATA)));
    const unsigned type = ok(stmt->getType(&st));
    fb::Ref<IMessageMetadata> meta(ok(stmt->getOutputMetadata(&st)));
    const unsigned count = ok(meta->getCount(&st));
    std::vector<Column> cols(count);
    std::vector<FieldDef> defs(count);
    for (unsigned i = 0; i < count; ++i) {
        Column& c = cols[i];
        c.type = ok(meta->getType(&st, i)) & ~1u;
        c.scale = ok(meta->getScale(&st, i));
        c.subType = ok(meta->getSubType(&st, i));
        c.charset = ok(meta->getCharSet(&st, i));
        c.length = ok(meta->getLength(&st, i));
        c.offset = ok(meta->getOffset(&st, i));
        c.nullOffset = ok(meta->getNullOffset(&st, i));
        const char* alias = ok(meta->getAlias(&st, i));
        const char* field = ok(meta->getField(&st, i));
        FieldDef& f = defs[i];
        f.name = connection_.decodeText(alias && *alias ? alias : field, -1).toUpper();
        f.type = fieldTypeOf(c);
        f.scale = -c.scale;
        f.required = !ok(meta->isNullable(&st, i));
        if (c.type == SQL_TEXT || c.type == SQL_VARYING)
            f.size = int(c.charset == kCharsetUtf8 ? c.length / 4 : c.charset == kCharsetUnicodeFss ? c.length / 3 : c.length);
        // The digits a decimal column was declared with come from the
        // catalogue (at most once per table and connection); an
        // expression's are the most its storage holds.
        if (f.type == FieldType::Decimal) {
            const char* relation = ok(meta->getRelation(&st, i));
            if (relation && *relation && field && *field)
                f.precision = connection_.declaredPrecisions().of(connection_, tra, connection_.decodeText(relation, -1),
                                                                  connection_.decodeText(field, -1));
            if (f.precision <= 0)
                f.precision = c.type == SQL_SHORT ? 4 : c.type == SQL_LONG ? 9 : 18;
        }
    }
    const unsigned length = ok(meta->getMessageLength(&st));
    // Only a statement prepared whole is kept.
    d->outBuf.assign(length, 0);
    d->outCols = std::move(cols);
    columns_ = std::move(defs);
    d->outMeta = std::move(meta);
    d->stmt = std::move(stmt);
    d->generation = connection_.generation();
    text_ = text;
    select_ = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
}

namespace {

// Builds the input message: each value is sent in its own type and the server
// converts it to the parameter's (text to a number or date, say), reporting
// a failed conversion in its own words.
class InputMessage {
public:
    InputMessage(const Connection& connection, IStatement* stmt, ITransaction* tra, const std::vector<Value>& values) {
        // Text in the connection's character set, before anything is allocated:
        // a character it lacks is refused here, and nothing is written.
        std::vector<QByteArray> text(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            const Value& v = values[i];
            if (v.holds<QByteArray>())
                text[i] = v.get<QByteArray>();
            else if (!v.isNull() && !v.holds<std::int64_t>() && !v.holds<bool>() && !v.holds<Decimal>() &&
                     !v.holds<CivilDateTime>() && !v.holds<double>())
                text[i] = connection.encodeText(v.toString());
        }
        IAttachment* att = connection.attachment();
        fb::Status st;
        auto ok = [&st](auto result) {
            st.check();
            return result;
        };
        fb::Ref<IMessageMetadata> in(ok(stmt->getInputMetadata(&st)));
        const unsigned count = ok(in->getCount(&st));
        if (count != values.size())
            throw DbError(QStringLiteral("The statement has %1 parameters; %2 values were given")
                              .arg(count)
                              .arg(values.size()));
        if (count == 0)
            return;
        fb::Ref<IMetadataBuilder> b(ok(in->getBuilder(&st)));
        std::vector<unsigned> originalType(count);
        // A blob's text up to this size goes in the statement's own message,
        // as a string the server stores as the blob: no round trips to
        // create, fill and close it. The message's whole size is bounded.
        constexpr int kBlobInline = 16000, kInlineTotal = 32000;
        int inlineTotal = 0;
        std::vector<bool> blobInline(count, false);
        // Each value is described in its own type; the server converts it.
        auto describe = [&](unsigned i, unsigned type, unsigned length, int scale) {
            b->setType(&st, i, type);
            st.check();
            b->setLength(&st, i, length);
            st.check();
            b->setScale(&st, i, scale);
            st.check();
        };
        for (unsigned i = 0; i < count; ++i) {
            originalType[i] = ok(in->getType(&st, i)) & ~1u;
            const Value& v = values[i];
            if (v.isNull())
                continue;
            if (v.holds<std::int64_t>() || v.holds<bool>()) {
                describe(i, SQL_INT64, sizeof(ISC_INT64), 0);
            } else if (v.holds<Decimal>()) {
                describe(i, SQL_INT64, sizeof(ISC_INT64), -v.get<Decimal>().scale());
            } else if (v.holds<CivilDateTime>()) {
                describe(i, SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP), 0);
            } else if (v.holds<double>()) {
                describe(i, SQL_DOUBLE, sizeof(double), 0);
            } else if (originalType[i] == SQL_BLOB && (text[i].size() > kBlobInline ||
                                                       inlineTotal + int(text[i].size()) > kInlineTotal)) {
                // text or bytes go into a blob created below
            } else if (originalType[i] == SQL_BLOB) {
                blobInline[i] = true;
                inlineTotal += int(text[i].size());
                describe(i, SQL_VARYING, unsigned(std::max<int>(1, int(text[i].size()))), 0);
                const int subType = ok(in->getSubType(&st, i));
                b->setCharSet(&st, i, v.holds<QByteArray>() || subType != 1 ? kCharsetOctets : connection.charsetId());
                st.check();
            } else {
                const QByteArray& data = text[i];
                if (data.size() > 32765)
                    throw DbError(QStringLiteral("Text of %1 bytes is too long for a parameter").arg(data.size()),
                                  {isc_arith_except, isc_string_truncation});
                describe(i, SQL_VARYING, unsigned(std::max<int>(1, int(data.size()))), 0);
                b->setCharSet(&st, i, v.holds<QByteArray>() ? kCharsetOctets : connection.charsetId());
                st.check();
            }
        }
        meta_.reset(ok(b->getMetadata(&st)));
        buffer_.assign(ok(meta_->getMessageLength(&st)), 0);
        for (unsigned i = 0; i < count; ++i) {
            const unsigned offset = ok(meta_->getOffset(&st, i));
            const unsigned nullOffset = ok(meta_->getNullOffset(&st, i));
            unsigned char* p = buffer_.data() + offset;
            const Value& v = values[i];
            const std::int16_t isNull = v.isNull() ? -1 : 0;
            std::memcpy(buffer_.data() + nullOffset, &isNull, sizeof isNull);
            if (v.isNull())
                continue;
            if (v.holds<std::int64_t>() || v.holds<bool>() || v.holds<Decimal>()) {
                const std::int64_t n = v.holds<Decimal>() ? v.get<Decimal>().units() : v.toInt64();
                std::memcpy(p, &n, sizeof n);
            } else if (v.holds<CivilDateTime>()) {
                const CivilDateTime& c = v.get<CivilDateTime>();
                ISC_TIMESTAMP ts;
                const QDate date = c.date.isValid() ? c.date : QDate(1858, 11, 17);
                const QTime time = c.time.isValid() ? c.time : QTime(0, 0);
                ts.timestamp_date = fb::util()->encodeDate(unsigned(date.year()), unsigned(date.month()),
                                                           unsigned(date.day()));
                ts.timestamp_time = fb::util()->encodeTime(unsigned(time.hour()), unsigned(time.minute()),
                                                           unsigned(time.second()), unsigned(time.msec() * 10));
                std::memcpy(p, &ts, sizeof ts);
            } else if (v.holds<double>()) {
                const double x = v.get<double>();
                std::memcpy(p, &x, sizeof x);
            } else if (originalType[i] == SQL_BLOB && !blobInline[i]) {
                ISC_QUAD id = createBlob(att, tra, text[i]);
                std::memcpy(p, &id, sizeof id);
            } else {
                const QByteArray& data = text[i];
                const std::uint16_t len = std::uint16_t(data.size());
                std::memcpy(p, &len, sizeof len);
                std::memcpy(p + 2, data.constData(), size_t(data.size()));
            }
        }
    }

    IMessageMetadata* meta() const { return meta_.get(); }
    void* buffer() { return buffer_.empty() ? nullptr : buffer_.data(); }

private:
    static ISC_QUAD createBlob(IAttachment* att, ITransaction* tra, const QByteArray& data) {
        fb::Status st;
        ISC_QUAD id;
        fb::Ref<IBlob> blob(att->createBlob(&st, tra, &id, 0, nullptr));
        st.check();
        for (int pos = 0; pos < data.size(); pos += 32768) {
            const int len = std::min<int>(32768, int(data.size()) - pos);
            blob->putSegment(&st, unsigned(len), data.constData() + pos);
            if (st.failed()) {
                // The segment's error is the one to report; the blob is given up either way.
                fb::Status cancel;
                fb::end(blob, [](IBlob* b, CheckStatusWrapper* s) { b->cancel(s); }, cancel);
                st.check();
            }
        }
        fb::end(blob, [](IBlob* b, CheckStatusWrapper* s) { b->close(s); }, st);
        st.check();
        return id;
    }

    fb::Ref<IMessageMetadata> meta_;
    std::vector<unsigned char> buffer_;
};

} // namespace

void Statement::ensureAttached() {
    if (connection_.inTransaction())
        return; // a transaction's statements live and die with it
    connection_.reopenIfMarkedLost();
    if (d->stmt && d->generation != connection_.generation()) {
        const QString text = text_;
        prepare(text);
    }
}

std::uint64_t Statement::execute(const std::vector<Value>& params, std::vector<Value>* output, RowCount count) {
    if (!d->stmt)
        throw DbError(QStringLiteral("Statement is not prepared"));
    // Outside a transaction, a statement whose own transaction never got to
    // its commit wrote nothing: on a fresh attachment it runs again. One lost
    // at its commit may have been stored, so it is not repeated.
    bool committing = false;
    return connection_.onceMoreIfLost([&] { return executeOnce(params, output, count, committing); }, &committing);
}

std::uint64_t Statement::executeOnce(const std::vector<Value>& params, std::vector<Value>* output, RowCount count,
                                     bool& committing) {
    ensureAttached();
    // Outside an explicit transaction the statement runs in one of its own,
    // committed at once; the owner rolls it back when anything fails.
    fb::Ref<ITransaction> own;
    if (!connection_.inTransaction())
        own = fb::startTransaction(connection_.attachment(), fb::TxKind::ReadWrite);
    ITransaction* tra = own ? own.get() : connection_.explicitTransaction();
    fb::Status st;
    try {
        InputMessage in(connection_, d->stmt.get(), tra, params);
        const bool wantsOutput = !d->outCols.empty();
        // Gives back the transaction it ran in: ours already, nothing to own.
        d->stmt->execute(&st, tra, in.meta(), in.buffer(), wantsOutput ? d->outMeta.get() : nullptr,
                         wantsOutput ? d->outBuf.data() : nullptr);
        st.check();
        // The count costs a round trip of its own: asked only when wanted.
        std::uint64_t affected = 1;
        if (count == RowCount::Wanted) {
            affected = d->stmt->getAffectedRecords(&st);
            st.check();
        }
        if (output) {
            output->clear();
            for (unsigned i = 0; i < d->outCols.size(); ++i)
                output->push_back(d->decode(i));
        }
        if (own) {
            committing = true;
            own->commit(&st);
            st.check();
            own.forget(); // a successful commit released the interface
        }
        return affected;
    } catch (...) {
        fb::Status rs;
        fb::end(own, [](ITransaction* t, CheckStatusWrapper* s) { t->rollback(s); }, rs);
        throw;
    }
}

void Statement::openCursor(const std::vector<Value>& params) {
    if (!d->stmt)
        throw DbError(QStringLiteral("Statement is not prepared"));
    d->releaseCursor();
    // A read: on a fresh attachment it is opened again.
    connection_.onceMoreIfLost([&] { openCursorOnce(params); });
}

void Statement::openCursorOnce(const std::vector<Value>& params) {
    ensureAttached();
    const bool inExplicit = connection_.inTransaction();
    ITransaction* tra = inExplicit ? connection_.explicitTransaction() : connection_.readTransaction();
    InputMessage in(connection_, d->stmt.get(), tra, params);
    fb::Status st;
    fb::Ref<IResultSet> rs(d->stmt->openCursor(&st, tra, in.meta(), in.buffer(), d->outMeta.get(), 0));
    st.check();
    d->cursor = std::move(rs);
    d->cursorExplicit = inExplicit;
    d->rowsFromExplicit = inExplicit;
}

bool Statement::fetch(std::vector<Value>& row) {
    if (!d->cursor)
        return false;
    if (d->stale()) {
        // Opened on an attachment the server ended: its rows are gone, and
        // the handle went with the attachment.
        d->cursor.forget();
        throw DbError(QStringLiteral("connection lost: the rest of the list must be read again"), {isc_conn_lost});
    }
    fb::Status st;
    const int rc = d->cursor->fetchNext(&st, d->outBuf.data());
    if (st.failed()) {
        // The cursor is useless after a failed fetch (a lost connection, say):
        // it is let go of, and the failure reported.
        d->cursor.reset();
        st.check();
    }
    if (rc != IStatus::RESULT_OK) {
        d->releaseCursor();
        return false;
    }
    row.resize(d->outCols.size());
    for (unsigned i = 0; i < d->outCols.size(); ++i)
        row[i] = d->decode(i);
    return true;
}

void Statement::closeCursor() {
    d->releaseCursor();
}

QString Statement::plan() const {
    if (!d->stmt)
        throw DbError(QStringLiteral("Statement is not prepared"));
    fb::Status st;
    const char* text = d->stmt->getPlan(&st, false);
    st.check();
    return text ? QString::fromUtf8(text).trimmed() : QString();
}

bool Statement::cursorStale() const {
    return d->cursor && d->stale();
}

bool Statement::cursorInExplicitTransaction() const {
    return d->cursor && d->cursorExplicit;
}

Value Statement::readBlob(const BlobId& id, FieldType type) {
    IAttachment* att = connection_.attachment();
    // A blob id is read through the transaction that fetched it: ids of the
    // shared read transaction mean nothing to a save's write transaction.
    ITransaction* tra = d->rowsFromExplicit ? connection_.explicitTransaction() : connection_.readTransaction();
    if (!tra)
        throw DbError(QStringLiteral("The text of this row can no longer be read: the transaction that read it has ended"));
    ISC_QUAD quad;
    quad.gds_quad_high = ISC_LONG(id.high);
    quad.gds_quad_low = ISC_ULONG(id.low);
    fb::Status st;
    fb::Ref<IBlob> blob(att->openBlob(&st, tra, &quad, 0, nullptr));
    st.check();
    QByteArray data;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        const int rc = blob->getSegment(&st, sizeof chunk, chunk, &got);
        st.check();
        if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
            data.append(chunk, int(got));
        else
            break;
    }
    fb::end(blob, [](IBlob* b, CheckStatusWrapper* s) { b->close(s); }, st);
    st.check();
    if (type == FieldType::Memo)
        return Value(connection_.decodeText(data.constData(), int(data.size())));
    return Value(data);
}

} // namespace fw
