/*
 * Reads from the catalogue the declared precision of every decimal column of a table, and caches
 * it per table. of() looks up the table's map and, on a miss, calls read(). read() builds a
 * one-text input message and a one-text output message, and runs a single statement that returns
 * every pair of the table as one newline-separated text. It then parses each line into a field
 * name and its digits. The maps stay in tables_ until clear(), and a table whose read failed is
 * kept as an empty map.
 */
#include "DeclaredPrecisions.h"

#include "Connection.h"
#include "DbError.h"
#include "FbClient.h"

#include <algorithm>
#include <cstring>
#include <ibase.h>

namespace fw {

using namespace Firebird;

namespace {

// One row, so the server answers the statement prepared, run and fetched in
// one round trip: "15 PROJ_VALOR" per decimal column, a line each.
const char kSql[] =
    "select coalesce(cast(list(f.rdb$field_precision || ' ' || trim(trailing from rf.rdb$field_name), "
    "ascii_char(10)) as varchar(8000)), '') "
    "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
    "where rf.rdb$relation_name = ? and f.rdb$field_scale < 0 and f.rdb$field_precision > 0";

constexpr unsigned kAnswerBytes = 32000; // 8000 characters of up to four bytes

// A message of one text of the connection's character set.
fb::Ref<IMessageMetadata> textMessage(unsigned length, unsigned charset) {
    // Each builder call is checked at once, so a failure throws DbError and the Ref owning the
    // builder releases it on the way out.
    fb::Status st;
    fb::Ref<IMetadataBuilder> b(fb::master()->getMetadataBuilder(&st, 1));
    st.check();
    // SQL_VARYING means the field holds a 16-bit length followed by the text bytes; TextBuffer
    // reads and writes that layout.
    b->setType(&st, 0, SQL_VARYING);
    st.check();
    b->setLength(&st, 0, length);
    st.check();
    b->setCharSet(&st, 0, charset);
    st.check();
    fb::Ref<IMessageMetadata> meta(b->getMetadata(&st));
    st.check();
    return meta;
}

// Owns the raw bytes of a one-field message laid out by its metadata; offset is where the field's
// length prefix starts.
struct TextBuffer {
    std::vector<unsigned char> bytes;
    unsigned offset = 0;

    explicit TextBuffer(IMessageMetadata* meta) {
        fb::Status st;
        // Zero-filled to the whole message length, so the text starts empty before anything is
        // written into it.
        bytes.assign(meta->getMessageLength(&st), 0);
        st.check();
        offset = meta->getOffset(&st, 0);
        st.check();
        // The null indicator is written as 0, not null, so the name sent as input is taken as
        // present.
        const unsigned nullOffset = meta->getNullOffset(&st, 0);
        st.check();
        const std::int16_t notNull = 0;
        std::memcpy(bytes.data() + nullOffset, &notNull, sizeof notNull);
    }
    // Writes the 16-bit length and then the bytes. The caller keeps the text within the length the
    // metadata was built with, as read() does by sizing the input message from the name itself.
    void set(const QByteArray& text) {
        const std::uint16_t len = std::uint16_t(text.size());
        std::memcpy(bytes.data() + offset, &len, sizeof len);
        std::memcpy(bytes.data() + offset + 2, text.constData(), size_t(text.size()));
    }
    // Copies exactly as many bytes as the length prefix says; for example, a prefix of 15 gives
    // the 15 bytes after it.
    QByteArray get() const {
        std::uint16_t len;
        std::memcpy(&len, bytes.data() + offset, sizeof len);
        return QByteArray(reinterpret_cast<const char*>(bytes.data() + offset + 2), len);
    }
};

} // namespace

// The first call for a table reads all its decimal columns, and later calls for any field of that
// table only look up; a field missing from the answer gives 0.
int DeclaredPrecisions::of(const Connection& connection, ITransaction* transaction, const QString& relation,
                           const QString& field) {
    auto table = tables_.find(relation);
    if (table == tables_.end())
        table = tables_.insert(relation, read(connection, transaction, relation));
    return table->value(field, 0);
}

QHash<QString, int> DeclaredPrecisions::read(const Connection& connection, ITransaction* transaction,
                                             const QString& relation) const {
    QHash<QString, int> digits;
    try {
        const QByteArray name = connection.encodeText(relation);
        // The input message is exactly as long as the encoded name, and at least 1 byte so that an
        // empty name still gives a usable varchar length.
        fb::Ref<IMessageMetadata> inMeta = textMessage(unsigned(std::max<int>(1, int(name.size()))), connection.charsetId());
        fb::Ref<IMessageMetadata> outMeta = textMessage(kAnswerBytes, connection.charsetId());
        TextBuffer in(inMeta.get());
        in.set(name);
        TextBuffer out(outMeta.get());
        fb::Status st;
        // sizeof kSql - 1 leaves out the terminating zero, and 3 is the SQL dialect; prepare,
        // execute and the fetch of the single row all happen in this one call.
        connection.attachment()->execute(&st, transaction, unsigned(sizeof kSql - 1), kSql, 3, inMeta.get(),
                                         in.bytes.data(), outMeta.get(), out.bytes.data());
        st.check();
        const QByteArray answer = out.get();
        const QString text = connection.decodeText(answer.constData(), int(answer.size()));
        // Each line is "digits name", so "15 PROJ_VALOR" gives PROJ_VALOR mapped to 15. A line
        // with no space after a leading number, or whose first word is not a number, is skipped.
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const qsizetype space = line.indexOf(QLatin1Char(' '));
            bool ok = false;
            const int n = line.left(space).toInt(&ok);
            if (space > 0 && ok)
                digits.insert(line.mid(space + 1), n);
        }
    } catch (const DbError& e) {
        // The precision only shapes what an amount box takes: a catalogue
        // that cannot be read leaves the storage's limit, and the statement
        // goes on. A lost connection is the statement's own failure.
        if (e.isConnectionLost())
            throw;
    }
    return digits;
}

} // namespace fw
