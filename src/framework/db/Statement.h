#pragma once

#include "Field.h"
#include "SqlParams.h"
#include "Value.h"

#include <QString>
#include <memory>
#include <vector>

namespace fw {

class Connection;

// A prepared statement on a connection: the database layer's single door to
// the client interface. Kept prepared while its text does not change.
// Outside an explicit transaction a select reads in the connection's shared
// read-only transaction and anything else runs in a transaction of its own,
// committed at once.
class Statement {
public:
    explicit Statement(Connection& connection);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepares unless the same text is already prepared. Named parameters
    // become positional; paramNames() lists them in order.
    void prepare(const QString& text);
    void unprepare();
    QString text() const { return text_; }
    const QStringList& paramNames() const { return parsed_.names; }
    bool isSelect() const { return select_; }
    const std::vector<FieldDef>& columns() const { return columns_; }

    // Runs a statement that returns no cursor; returns the rows it touched.
    // The single output row of an "execute procedure" lands in *output.
    // How many rows a statement touched is a round trip of its own: asked
    // for unless the caller says it needs no count (then 1 is returned).
    enum class RowCount { Wanted, NotWanted };
    std::uint64_t execute(const std::vector<Value>& params, std::vector<Value>* output = nullptr,
                          RowCount count = RowCount::Wanted);

    void openCursor(const std::vector<Value>& params);
    // Reads the next row; false at the end, when the cursor is closed.
    bool fetch(std::vector<Value>& row);
    void closeCursor();
    // A cursor opened on an attachment since replaced: its rows are gone.
    bool cursorStale() const;
    // The engine's plan of the prepared statement, as isql shows it.
    QString plan() const;
    // The cursor runs in the explicit transaction (and must be drained before it ends).
    bool cursorInExplicitTransaction() const;

    // Reads a blob of a row this statement returned (text blobs as UTF-8 text).
    Value readBlob(const BlobId& id, FieldType type);

private:
    // Outside a transaction: an attachment the server ended is made again,
    // and this statement prepared again on it.
    void ensureAttached();
    void prepareOnce(const QString& text);
    std::uint64_t executeOnce(const std::vector<Value>& params, std::vector<Value>* output, RowCount count,
                              bool& committing);
    void openCursorOnce(const std::vector<Value>& params);

    struct Impl;
    std::unique_ptr<Impl> d;
    Connection& connection_;
    QString text_;
    SqlParams parsed_;
    bool select_ = false;
    std::vector<FieldDef> columns_;
};

} // namespace fw
