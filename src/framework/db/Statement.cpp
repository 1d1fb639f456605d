#include "Statement.h"

#include "Connection.h"
#include "DbError.h"
#include "FbClient.h"
#include "framework/text/Windows1252.h"

#include <cstring>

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
    IStatement* stmt = nullptr;
    IMessageMetadata* outMeta = nullptr;
    std::vector<Column> outCols;
    std::vector<unsigned char> outBuf;
    IResultSet* cursor = nullptr;
    ITransaction* cursorTx = nullptr;
    bool cursorExplicit = false;
    // Where the rows of the last cursor were read: their blob ids are valid
    // only in that transaction, and stay readable after the cursor closes.
    bool rowsFromExplicit = false;

    // The transaction a statement runs in, and whether it is ours to commit.
    struct Tx {
        ITransaction* tra;
        bool own;
    };

    void releaseCursor() {
        if (!cursor)
            return;
        fb::Status st;
        cursor->close(&st);
        if (st.failed())
            cursor->release();
        cursor = nullptr;
        cursorTx = nullptr;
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

Statement::Statement(Connection& connection) : d(new Impl), connection_(connection) {}

Statement::~Statement() {
    unprepare();
}

bool Statement::isPrepared() const {
    return d->stmt != nullptr;
}

void Statement::unprepare() {
    d->releaseCursor();
    fb::release(d->outMeta);
    if (d->stmt) {
        fb::Status st;
        d->stmt->free(&st);
        if (st.failed())
            d->stmt->release();
        d->stmt = nullptr;
    }
    d->outCols.clear();
    columns_.clear();
    text_.clear();
}

void Statement::prepare(const QString& text) {
    if (d->stmt && text == text_)
        return;
    unprepare();
    parsed_ = SqlParams::parse(text);
    IAttachment* att = connection_.attachment();
    ITransaction* tra = connection_.inTransaction() ? connection_.explicitTransaction()
                                                    : connection_.readTransaction();
    fb::Status st;
    const QByteArray sql = connection_.encodeText(parsed_.sql);
    IStatement* stmt = att->prepare(&st, tra, unsigned(sql.size()), sql.constData(), 3,
                                    IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    d->stmt = stmt;
    text_ = text;
    const unsigned type = stmt->getType(&st);
    st.check();
    select_ = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;

    d->outMeta = stmt->getOutputMetadata(&st);
    st.check();
    const unsigned count = d->outMeta->getCount(&st);
    d->outCols.resize(count);
    columns_.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        Column& c = d->outCols[i];
        c.type = d->outMeta->getType(&st, i) & ~1u;
        c.scale = d->outMeta->getScale(&st, i);
        c.subType = d->outMeta->getSubType(&st, i);
        c.charset = d->outMeta->getCharSet(&st, i);
        c.length = d->outMeta->getLength(&st, i);
        c.offset = d->outMeta->getOffset(&st, i);
        c.nullOffset = d->outMeta->getNullOffset(&st, i);
        FieldDef& f = columns_[i];
        const char* alias = d->outMeta->getAlias(&st, i);
        const char* field = d->outMeta->getField(&st, i);
        f.name = connection_.decodeText(alias && *alias ? alias : field, -1).toUpper();
        f.type = fieldTypeOf(c);
        f.scale = -c.scale;
        f.required = !d->outMeta->isNullable(&st, i);
        if (c.type == SQL_TEXT || c.type == SQL_VARYING)
            f.size = int(c.charset == kCharsetUtf8 ? c.length / 4 : c.charset == kCharsetUnicodeFss ? c.length / 3 : c.length);
        st.check();
    }
    d->outBuf.assign(d->outMeta->getMessageLength(&st), 0);
    st.check();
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
        IMessageMetadata* in = stmt->getInputMetadata(&st);
        st.check();
        const unsigned count = in->getCount(&st);
        if (count != values.size()) {
            in->release();
            throw DbError(QStringLiteral("The statement has %1 parameters; %2 values were given")
                              .arg(count)
                              .arg(values.size()));
        }
        if (count == 0) {
            in->release();
            return;
        }
        IMetadataBuilder* b = in->getBuilder(&st);
        st.check();
        std::vector<unsigned> originalType(count);
        for (unsigned i = 0; i < count; ++i) {
            originalType[i] = in->getType(&st, i) & ~1u;
            const Value& v = values[i];
            if (v.isNull())
                continue;
            if (v.holds<std::int64_t>() || v.holds<bool>()) {
                b->setType(&st, i, SQL_INT64);
                b->setLength(&st, i, sizeof(ISC_INT64));
                b->setScale(&st, i, 0);
            } else if (v.holds<Decimal>()) {
                b->setType(&st, i, SQL_INT64);
                b->setLength(&st, i, sizeof(ISC_INT64));
                b->setScale(&st, i, -v.get<Decimal>().scale());
            } else if (v.holds<CivilDateTime>()) {
                b->setType(&st, i, SQL_TIMESTAMP);
                b->setLength(&st, i, sizeof(ISC_TIMESTAMP));
                b->setScale(&st, i, 0);
            } else if (v.holds<double>()) {
                b->setType(&st, i, SQL_DOUBLE);
                b->setLength(&st, i, sizeof(double));
                b->setScale(&st, i, 0);
            } else if (originalType[i] == SQL_BLOB) {
                // text or bytes go into a blob created below
            } else {
                const bool bytes = v.holds<QByteArray>();
                const QByteArray& data = text[i];
                if (data.size() > 32765) {
                    b->release();
                    in->release();
                    throw DbError(QStringLiteral("Text of %1 bytes is too long for a parameter").arg(data.size()));
                }
                b->setType(&st, i, SQL_VARYING);
                b->setScale(&st, i, 0);
                b->setCharSet(&st, i, bytes ? kCharsetOctets : connection.charsetId());
                b->setLength(&st, i, unsigned(std::max<int>(1, int(data.size()))));
            }
            st.check();
        }
        meta_ = b->getMetadata(&st);
        b->release();
        in->release();
        st.check();
        buffer_.assign(meta_->getMessageLength(&st), 0);
        for (unsigned i = 0; i < count; ++i) {
            const unsigned offset = meta_->getOffset(&st, i);
            const unsigned nullOffset = meta_->getNullOffset(&st, i);
            st.check();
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
            } else if (originalType[i] == SQL_BLOB) {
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
    ~InputMessage() { fb::release(meta_); }

    IMessageMetadata* meta() const { return meta_; }
    void* buffer() { return buffer_.empty() ? nullptr : buffer_.data(); }

private:
    static ISC_QUAD createBlob(IAttachment* att, ITransaction* tra, const QByteArray& data) {
        fb::Status st;
        ISC_QUAD id;
        IBlob* blob = att->createBlob(&st, tra, &id, 0, nullptr);
        st.check();
        for (int pos = 0; pos < data.size(); pos += 32768) {
            const int len = std::min<int>(32768, int(data.size()) - pos);
            blob->putSegment(&st, unsigned(len), data.constData() + pos);
            if (st.failed()) {
                blob->cancel(&st);
                st.check();
            }
        }
        blob->close(&st);
        st.check();
        return id;
    }

    IMessageMetadata* meta_ = nullptr;
    std::vector<unsigned char> buffer_;
};

} // namespace

std::uint64_t Statement::execute(const std::vector<Value>& params, std::vector<Value>* output) {
    if (!d->stmt)
        throw DbError(QStringLiteral("Statement is not prepared"));
    IAttachment* att = connection_.attachment();
    const bool own = !connection_.inTransaction();
    ITransaction* tra = own ? fb::startTransaction(att, fb::TxKind::ReadWrite) : connection_.explicitTransaction();
    fb::Status st;
    try {
        InputMessage in(connection_, d->stmt, tra, params);
        const bool wantsOutput = !d->outCols.empty();
        d->stmt->execute(&st, tra, in.meta(), in.buffer(), wantsOutput ? d->outMeta : nullptr,
                         wantsOutput ? d->outBuf.data() : nullptr);
        st.check();
        const std::uint64_t affected = d->stmt->getAffectedRecords(&st);
        st.check();
        if (output) {
            output->clear();
            for (unsigned i = 0; i < d->outCols.size(); ++i)
                output->push_back(d->decode(i));
        }
        if (own) {
            tra->commit(&st);
            st.check();
        }
        return affected;
    } catch (...) {
        if (own) {
            fb::Status rs;
            tra->rollback(&rs);
            if (rs.failed())
                tra->release();
        }
        throw;
    }
}

void Statement::openCursor(const std::vector<Value>& params) {
    if (!d->stmt)
        throw DbError(QStringLiteral("Statement is not prepared"));
    d->releaseCursor();
    const bool inExplicit = connection_.inTransaction();
    ITransaction* tra = inExplicit ? connection_.explicitTransaction() : connection_.readTransaction();
    InputMessage in(connection_, d->stmt, tra, params);
    fb::Status st;
    IResultSet* rs = d->stmt->openCursor(&st, tra, in.meta(), in.buffer(), d->outMeta, 0);
    st.check();
    d->cursor = rs;
    d->cursorTx = tra;
    d->cursorExplicit = inExplicit;
    d->rowsFromExplicit = inExplicit;
}

bool Statement::fetch(std::vector<Value>& row) {
    if (!d->cursor)
        return false;
    fb::Status st;
    const int rc = d->cursor->fetchNext(&st, d->outBuf.data());
    if (st.failed()) {
        d->releaseCursor();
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

bool Statement::cursorOpen() const {
    return d->cursor != nullptr;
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
    IBlob* blob = att->openBlob(&st, tra, &quad, 0, nullptr);
    st.check();
    QByteArray data;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        const int rc = blob->getSegment(&st, sizeof chunk, chunk, &got);
        if (st.failed()) {
            blob->release();
            st.check();
        }
        if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
            data.append(chunk, int(got));
        else
            break;
    }
    blob->close(&st);
    if (st.failed())
        blob->release();
    if (type == FieldType::Memo)
        return Value(connection_.decodeText(data.constData(), int(data.size())));
    return Value(data);
}

} // namespace fw
