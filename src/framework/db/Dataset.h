#pragma once

#include "Field.h"
#include "Value.h"

#include <QObject>
#include <QStringList>
#include <vector>

namespace fw {

class Connection;

// Rows of a result with a current row, a state and listeners. Rows are read
// from the cursor as they are needed, each with its memo values.
// Subclasses say where rows come from and where posted rows go.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit Dataset(Connection& connection, QObject* parent = nullptr);
    ~Dataset() override;

    Connection& connection() const { return connection_; }
    State state() const { return state_; }
    bool isActive() const { return state_ != State::Inactive; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }

    // Fields
    int fieldCount() const { return int(defs_.size()); }
    const FieldDef& fieldDef(int index) const { return defs_.at(size_t(index)); }
    int fieldIndex(const QString& name) const; // -1 when absent
    Field field(const QString& name);          // throws DbError when absent
    Field fieldAt(int index) { return Field(this, index); }
    QStringList fieldNames() const;

    // Navigation over the rows read so far, reading more as needed.
    bool isEmpty();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void next();
    void prior();
    void last();
    int recNo() const { return current_; } // 0-based; -1 without rows
    bool moveTo(int row);
    int fetchedCount() const { return int(rows_.size()); }
    bool allFetched() const { return allFetched_; }
    // The rows held begin at the result's first row. A dataset browsed by
    // key (see Query::setKeyedOrder) holds a window of its rows, which may
    // begin or end anywhere in the result.
    bool atStart() const { return atStart_; }
    bool fetchMore(int count); // true when rows were added
    int recordCount();         // reads every row

    // Locates the first row whose fields equal the values; reads on as needed.
    // Forward only: a row is let go once the cursor moves past it, so a
    // result read once from start to end (a report) is never held whole.
    // Going back to a row let go throws.
    void setUnidirectional(bool on) { unidirectional_ = on; }
    // Memos read only when something asks for one (a grid that shows none
    // then costs no round trip for them), through the transaction that read
    // the row; by default each is read with its row.
    void setMemosOnDemand(bool on) { memosOnDemand_ = on; }
    // A long text read in the row's own packet: the statement gives the
    // field as text cut at a length of its choosing, and the whole text only
    // where it is longer, in the blob field wholeField (null otherwise). The
    // field then holds the whole text, read with its row; the rows of a long
    // result cost a round trip per batch instead of two per text. Not for
    // a dataset whose memos are read on demand.
    void setWholeTextIn(const QString& field, const QString& wholeField);
    bool unidirectional() const { return unidirectional_; }

    bool locate(const QStringList& fields, const std::vector<Value>& values);

    // The fields that find a row again once the rows are read anew.
    void setKeyFields(const QStringList& fields) { keyFields_ = fields; }
    const QStringList& keyFields() const { return keyFields_; }
    // The connection was lost while rows were still to be read: the rows
    // held are not all there is. The next move reads the rows anew (once
    // the connection is back) and returns to the row shown, by its key
    // fields, or says it is gone; it never stops short as if at the end.
    bool sourceLost() const { return sourceLost_; }

    // Values for grids: any fetched row, memo text read on demand.
    Value valueAt(int row, int column);

    // Editing
    virtual void edit();
    virtual void append();
    virtual void post();
    // A post whose refusal also drops the edit: the row stays as stored, and
    // the refusal goes on to the caller.
    void postOrCancel();
    virtual void cancel();
    virtual void deleteRow();

    // The current value of a field: the edit buffer while editing.
    Value currentValue(int column);
    void setCurrentValue(int column, const Value& value);

signals:
    void currentChanged(int row);
    void stateChanged(fw::Dataset::State state);
    void fieldChanged(int column);
    void rowsReset();
    void rowsInserted(int first, int last);
    void rowsRemoved(int first, int last);
    void rowChanged(int row);

protected:
    enum class RowStatus { Unchanged, Modified, Inserted };
    struct Row {
        std::vector<Value> values;
        // The values as read from the server, kept only once the row is
        // changed: while it is empty they are the values themselves, so a
        // large result is held once.
        std::vector<Value> original;
        RowStatus status = RowStatus::Unchanged;
        int changeOrder = 0;
        // Fields read by key (see activate) were read for this row.
        bool readByKeyDone = false;
    };

    static const std::vector<Value>& readValues(const Row& row) {
        return row.original.empty() ? row.values : row.original;
    }

    // Reads the next row from the source; false at the end.
    virtual bool fetchRow(std::vector<Value>& values) = 0;
    virtual Value readBlob(const BlobId& id, FieldType type) = 0;
    // Reads the fields from readByKeyFrom() on of one row, given the row's
    // values as read; only called when the dataset has such fields.
    virtual std::vector<Value> readByKey(const std::vector<Value>& readValues);
    // Where a posted row goes: written at once, or kept until applied.
    // Throws to refuse; the dataset then stays in edit or insert state.
    virtual void writeRow(Row& row, bool inserting) = 0;
    // Reads the rows anew from the start (after the source was lost).
    virtual void reopen();

    // Browsing by key: the rows held are a window of an ordered result, and
    // a move beyond the window reads the rows it shows by key instead of
    // every row before them. Subclasses that browse so say keyed() and give
    // the windows; the others read rows from the start, as they come.
    virtual bool keyed() const { return false; }
    // The fields of the order the windows are read by.
    virtual QStringList windowKeyFields() const { return {}; }
    // The result's last rows, ending the window at the end.
    virtual void windowAtEnd() {}
    // Rows just before the window's first; false when there are none.
    virtual bool windowBefore() { return false; }
    // A window beginning at the row of these key values (the order's
    // fields); false, the window unchanged, when no row has them.
    virtual bool windowAt(const std::vector<Value>& key) {
        (void)key;
        return false;
    }
    // For the windows: rows replacing those held, or put before them.
    void replaceRows(std::vector<Row> rows, bool atStart, bool atEnd, int current);
    void prependRows(std::vector<Row> rows, bool reachedStart);
    // Listeners that show where the current row stands (a navigator) follow.
    void setAtStart(bool atStart);
    // Removes a row from those held (it is placed again by the caller).
    Row takeRow(int row);
    void insertRowAt(int at, Row row);
    virtual void removeRow(Row& row) = 0;

    // For subclasses opening and closing their source. The fields from
    // readByKeyFrom on are not in the rows the source gives: each row's are
    // read by its key when first asked for (a memo a list would otherwise
    // hold for every row).
    void activate(std::vector<FieldDef> defs, int readByKeyFrom = -1);
    int readByKeyFrom() const { return readByKeyFrom_; }
    void deactivate();
    void setState(State state);
    Value resolved(Row& row, int column);
    bool ensureRow(int row);
    std::vector<Row>& rows() { return rows_; }
    int nextChangeOrder() { return ++changeCounter_; }
    void resetRows(std::vector<Row> rows, bool allFetched = true);
    // Puts a row back into insert or edit state with the given values, as if
    // the user had just typed them (after a write that did not reach the server).
    void resumeEditing(State state, int current, const Row& buffer);

private:
    void setCurrent(int row);
    void checkBrowse(const char* what) const;
    void checkKept(int row) const;
    void readByKeyOnce(Row& row);
    void rereadIfSourceLost();
    void completeTexts(Row& row) const;

    Connection& connection_;
    State state_ = State::Inactive;
    std::vector<FieldDef> defs_;
    std::vector<Row> rows_;
    int current_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    bool allFetched_ = true;
    bool atStart_ = true;
    bool unidirectional_ = false;
    bool memosOnDemand_ = false;
    std::vector<std::pair<QString, QString>> wholeTexts_; // field, blob field with its whole text
    int firstKept_ = 0; // rows before it were let go (unidirectional)
    int readByKeyFrom_ = -1;
    Row buffer_;
    int changeCounter_ = 0;
    QStringList keyFields_;
    bool sourceLost_ = false;
};

} // namespace fw
