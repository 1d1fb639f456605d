/*
 * Holds the rows a cursor delivers and lets the user move over them, edit one and post it.
 * ensureRow reads rows on demand through fetchRow, reading memos at once. current_, bof_ and eof_
 * mark the position, and buffer_ holds the row being edited or inserted until post hands it to
 * writeRow and stores it in the list. Subclasses supply reading (fetchRow, readBlob, readByKey,
 * reopen) and writing (writeRow, removeRow). A list browsed by key holds a window of the result,
 * with atStart_ and allFetched_ telling whether it reaches the first and last rows.
 */
#include "Dataset.h"

#include "DbError.h"

#include <algorithm>

namespace fw {

Dataset::Dataset(Connection& connection, QObject* parent) : QObject(parent), connection_(connection) {}

Dataset::~Dataset() = default;

// Case-insensitive, first match; -1 when absent, where field() throws instead.
int Dataset::fieldIndex(const QString& name) const {
    for (size_t i = 0; i < defs_.size(); ++i)
        if (defs_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

Field Dataset::field(const QString& name) {
    const int i = fieldIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
    return Field(this, i);
}

QStringList Dataset::fieldNames() const {
    QStringList names;
    for (const FieldDef& f : defs_)
        names << f.name;
    return names;
}

// Reading the first row here sets the position: current 0 and eof false when the result has a row,
// current -1 and eof true when it is empty. readByKeyFrom is the first column read by key, -1 for
// none.
void Dataset::activate(std::vector<FieldDef> defs, int readByKeyFrom) {
    defs_ = std::move(defs);
    readByKeyFrom_ = readByKeyFrom;
    rows_.clear();
    firstKept_ = 0;
    allFetched_ = false;
    atStart_ = true;
    sourceLost_ = false;
    state_ = State::Browse;
    ensureRow(0);
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    emit rowsReset();
    emit stateChanged(state_);
    emit currentChanged(current_);
}

void Dataset::setWholeTextIn(const QString& field, const QString& wholeField) {
    wholeTexts_.emplace_back(field, wholeField);
}

// A pair's whole column, when it holds read text, replaces the cut one and is emptied, so the
// complete value shows under the cut field's name.
void Dataset::completeTexts(Row& row) const {
    for (const auto& [field, wholeField] : wholeTexts_) {
        const int cut = fieldIndex(field);
        const int whole = fieldIndex(wholeField);
        if (cut < 0 || whole < 0 || size_t(std::max(cut, whole)) >= row.values.size())
            continue;
        Value& inteiro = row.values[size_t(whole)];
        if (inteiro.isNull() || inteiro.holds<BlobId>())
            continue; // a short text: the cut one is whole
        row.values[size_t(cut)] = std::move(inteiro);
        inteiro = Value();
    }
}

void Dataset::deactivate() {
    if (state_ == State::Inactive)
        return;
    rows_.clear();
    firstKept_ = 0;
    current_ = -1;
    eof_ = bof_ = true;
    allFetched_ = true;
    state_ = State::Inactive;
    emit rowsReset();
    emit stateChanged(state_);
}

void Dataset::resetRows(std::vector<Row> rows, bool allFetched) {
    // The position goes to the first row; callers move on from there.
    replaceRows(std::move(rows), atStart_, allFetched, 0);
}

void Dataset::replaceRows(std::vector<Row> rows, bool atStart, bool atEnd, int current) {
    rows_ = std::move(rows);
    atStart_ = atStart;
    allFetched_ = atEnd;
    firstKept_ = 0;
    current_ = rows_.empty() ? -1 : std::clamp(current, 0, int(rows_.size()) - 1);
    bof_ = current_ <= 0;
    eof_ = rows_.empty();
    emit rowsReset();
    emit currentChanged(current_);
}

void Dataset::setAtStart(bool atStart) {
    if (atStart_ == atStart)
        return;
    atStart_ = atStart;
    emit currentChanged(current_);
}

// The rows held shift down by n, and current_ with them, so the same row stays current. Example:
// 50 rows put before current row 0 make it row 50.
void Dataset::prependRows(std::vector<Row> rows, bool reachedStart) {
    atStart_ = reachedStart;
    if (rows.empty())
        return;
    const int n = int(rows.size());
    rows_.insert(rows_.begin(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    if (current_ >= 0)
        current_ += n;
    emit rowsInserted(0, n - 1);
}

Dataset::Row Dataset::takeRow(int row) {
    Row taken = std::move(rows_.at(size_t(row)));
    rows_.erase(rows_.begin() + row);
    // The current row moves up when it came after the taken one or is now past the end. Example:
    // three rows, current 2, taking row 2 leaves current 1; taking the only row leaves -1.
    if (current_ > row || current_ >= int(rows_.size()))
        --current_;
    emit rowsRemoved(row, row);
    return taken;
}

void Dataset::insertRowAt(int at, Row row) {
    rows_.insert(rows_.begin() + at, std::move(row));
    if (current_ >= at)
        ++current_;
    emit rowsInserted(at, at);
}

// Puts a row back into the edit buffer without posting it, at the position and in the state the
// caller gives.
void Dataset::resumeEditing(State state, int current, const Row& buffer) {
    current_ = current;
    buffer_ = buffer;
    eof_ = bof_ = false;
    state_ = state;
    emit stateChanged(state_);
    emit currentChanged(current_);
}

void Dataset::setState(State state) {
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged(state_);
}

// Reads until index row is held or the cursor ends; a negative row reads nothing. True when the
// row is held.
bool Dataset::ensureRow(int row) {
    while (int(rows_.size()) <= row && !allFetched_) {
        Row r;
        try {
            if (!fetchRow(r.values)) {
                allFetched_ = true;
                break;
            }
            // Columns read by key are not in the cursor's row: they start null up to the field
            // count and are filled on first use.
            if (readByKeyFrom_ >= 0)
                r.values.resize(defs_.size());
            // A memo is read with its row: a blob id does not outlive its record,
            // and another station may delete the record before the memo is shown.
            for (size_t c = 0; c < r.values.size() && !memosOnDemand_; ++c)
                if (r.values[c].holds<BlobId>())
                    r.values[c] = readBlob(r.values[c].get<BlobId>(), defs_[c].type);
            completeTexts(r);
        } catch (const DbError& e) {
            // The cursor is gone: no more rows come from it, and the caller
            // reports the failure once. A lost connection leaves the rows
            // held short of the end: they are read anew at the next move.
            allFetched_ = true;
            sourceLost_ = sourceLost_ || e.isConnectionLost();
            throw;
        } catch (...) {
            allFetched_ = true;
            throw;
        }
        rows_.push_back(std::move(r));
        if (state_ != State::Inactive && !signalsBlocked())
            emit rowsInserted(int(rows_.size()) - 1, int(rows_.size()) - 1);
    }
    return row >= 0 && row < int(rows_.size());
}

bool Dataset::fetchMore(int count) {
    const int before = int(rows_.size());
    ensureRow(before + count - 1);
    return int(rows_.size()) > before;
}

// Counts by reading the whole result. A window that does not start at the first row is read again
// from the start, and the row shown is found again by its window key.
int Dataset::recordCount() {
    if (keyed() && !atStart_) {
        // Every row from the first, back on the row shown.
        std::vector<Value> key;
        if (current_ >= 0)
            for (const QString& k : windowKeyFields())
                key.push_back(field(k).value());
        reopen();
        while (!allFetched_)
            fetchMore(1000);
        if (!key.empty())
            locate(windowKeyFields(), key); // among the rows held now: nothing more is read
    }
    while (!allFetched_)
        fetchMore(1000);
    return int(rows_.size());
}

bool Dataset::isEmpty() {
    if (state_ == State::Insert)
        return false;
    return !ensureRow(0);
}

void Dataset::checkBrowse(const char* what) const {
    if (state_ == State::Inactive)
        throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset (%2)")
                          .arg(objectName(), QLatin1String(what)));
}

void Dataset::checkKept(int row) const {
    if (row < firstKept_)
        throw DbError(QStringLiteral("%1: a unidirectional dataset cannot go back to row %2").arg(objectName()).arg(row));
}

// In a unidirectional dataset the rows before the new position are emptied in place, so indexes
// stay valid but those rows cannot be visited again.
void Dataset::setCurrent(int row) {
    if (row == current_)
        return;
    if (row >= 0)
        checkKept(row);
    if (unidirectional_)
        for (; firstKept_ < row; ++firstKept_)
            rows_[size_t(firstKept_)] = Row();
    current_ = row;
    emit currentChanged(current_);
}

void Dataset::first() {
    checkBrowse("first");
    rereadIfSourceLost();
    // A pending edit is posted before moving; when post throws, the dataset stays on its row and
    // in its state.
    if (isEditing())
        post();
    if (keyed() && !atStart_)
        reopen();
    setCurrent(ensureRow(0) ? 0 : -1);
    bof_ = true;
    eof_ = rows_.empty();
}

void Dataset::next() {
    checkBrowse("next");
    rereadIfSourceLost();
    if (isEditing())
        post();
    if (ensureRow(current_ + 1)) {
        setCurrent(current_ + 1);
        eof_ = false;
    } else {
        eof_ = true;
    }
    bof_ = false;
}

void Dataset::prior() {
    checkBrowse("prior");
    rereadIfSourceLost();
    if (isEditing())
        post();
    // At the top of a window that does not start the result, windowBefore is asked for earlier
    // rows; rows added with prependRows push current_ past them, so the step below reaches the row
    // just before.
    if (current_ == 0 && keyed() && !atStart_)
        windowBefore();
    if (current_ > 0) {
        setCurrent(current_ - 1);
        bof_ = false;
    } else {
        bof_ = true;
    }
    eof_ = false;
}

void Dataset::last() {
    checkBrowse("last");
    rereadIfSourceLost();
    if (isEditing())
        post();
    if (keyed()) {
        // The rows held end at the result's end already, or the last ones are read by key.
        if (!allFetched_)
            windowAtEnd();
    } else {
        // Without a key order, the last row is known only once every row is read.
        recordCount();
    }
    setCurrent(int(rows_.size()) - 1);
    eof_ = true;
    bof_ = rows_.empty();
}

bool Dataset::moveTo(int row) {
    checkBrowse("move");
    rereadIfSourceLost();
    // A row that does not exist returns false before any pending edit is posted, so the edit stays
    // as typed.
    if (!ensureRow(row))
        return false;
    if (isEditing())
        post();
    setCurrent(row);
    eof_ = bof_ = false;
    return true;
}

bool Dataset::locate(const QStringList& fields, const std::vector<Value>& values) {
    checkBrowse("locate");
    rereadIfSourceLost();
    std::vector<int> columns;
    for (const QString& f : fields)
        columns.push_back(field(f).index());
    if (columns.size() != values.size())
        throw DbError(QStringLiteral("Locate needs one value per field"));
    if (isEditing())
        post();
    // Compares through resolved, so memos and fields read by key are read for each row tested.
    auto matches = [&](int row) {
        for (size_t i = 0; i < columns.size(); ++i)
            if (!sameValue(resolved(rows_[size_t(row)], columns[i]), values[i]))
                return false;
        return true;
    };
    if (keyed()) {
        // Within the rows held, or a window read at the row's key.
        for (int row = 0; row < int(rows_.size()); ++row)
            if (matches(row)) {
                setCurrent(row);
                eof_ = bof_ = false;
                return true;
            }
        if (atStart_ && allFetched_)
            return false; // the rows held are the whole result
        // The window key takes the given values in the order of windowKeyFields. Example: window
        // key fields A, B and locate([B, A], [2, 1]) give the key [1, 2]. A key field missing from
        // the look-up stops the key short.
        std::vector<Value> key;
        for (const QString& k : windowKeyFields()) {
            int at = -1;
            for (int i = 0; i < fields.size() && at < 0; ++i)
                if (fields[i].compare(k, Qt::CaseInsensitive) == 0)
                    at = i;
            if (at < 0)
                break;
            key.push_back(values[size_t(at)]);
        }
        if (int(key.size()) == windowKeyFields().size()) {
            // Only the first row of the window read at the key is tested.
            if (!windowAt(key) || rows_.empty() || !matches(0))
                return false;
            setCurrent(0);
            eof_ = bof_ = false;
            return true;
        }
        // Not a look-up by the order's key: the rows are read from the first.
        if (!atStart_)
            reopen();
    }
    for (int row = 0; ensureRow(row); ++row) {
        if (matches(row)) {
            setCurrent(row);
            eof_ = bof_ = false;
            return true;
        }
    }
    return false;
}

// Replaces a blob id with its content in the row itself, so it is read once. When original held
// the same id it gets the content too, so CachedQuery::checkStored comparing read and stored
// values sees no false change.
Value Dataset::resolved(Row& row, int column) {
    if (row.values.empty() && unidirectional_)
        throw DbError(QStringLiteral("%1: a unidirectional dataset cannot go back to a row it let go").arg(objectName()));
    if (readByKeyFrom_ >= 0 && column >= readByKeyFrom_)
        readByKeyOnce(row);
    Value& v = row.values.at(size_t(column));
    if (v.holds<BlobId>()) {
        const BlobId id = v.get<BlobId>();
        v = readBlob(id, defs_[size_t(column)].type);
        if (!row.original.empty()) {
            Value& o = row.original.at(size_t(column));
            if (o.holds<BlobId>() && o.get<BlobId>() == id)
                o = v;
        }
    }
    return v;
}

// Datasets that cannot run their statement again keep this: recordCount, first and locate on a
// keyed window, and rereadIfSourceLost then fail with this message.
void Dataset::reopen() {
    throw DbError(QStringLiteral("%1: the rows cannot be read again").arg(objectName()));
}

void Dataset::rereadIfSourceLost() {
    // What is being typed stays: the rows are read anew once it is posted or cancelled.
    if (!sourceLost_ || state_ != State::Browse)
        return;
    // The current row is found again by keyFields_ when set, otherwise by its former position.
    // Example: with no key fields and row 12 current, the list is read again and moved to row 12.
    std::vector<Value> key;
    if (current_ >= 0 && !keyFields_.isEmpty())
        for (const QString& k : keyFields_)
            key.push_back(field(k).value());
    const int at = current_;
    reopen(); // throws while the connection is still away; the rows held stay
    if (!key.empty()) {
        if (!locate(keyFields_, key))
            throw DbError(QStringLiteral("A conexão com o banco de dados caiu e a lista foi lida de novo, mas a linha "
                                         "que estava na tela não existe mais."));
    } else if (at > 0) {
        moveTo(at);
    }
}

std::vector<Value> Dataset::readByKey(const std::vector<Value>&) {
    throw DbError(QStringLiteral("%1: no statement reads fields by key").arg(objectName()));
}

void Dataset::readByKeyOnce(Row& row) {
    if (row.readByKeyDone)
        return;
    // readByKey gets the row's read values as its key. Its results fill the columns from
    // readByKeyFrom_ on, in the read values too, so new content is not taken for an edit. Example:
    // readByKeyFrom_ 5 and three values fill columns 5, 6 and 7.
    const std::vector<Value> read = readByKey(readValues(row));
    for (size_t i = 0; i < read.size() && size_t(readByKeyFrom_) + i < row.values.size(); ++i) {
        const size_t column = size_t(readByKeyFrom_) + i;
        row.values[column] = read[i];
        if (!row.original.empty())
            row.original[column] = read[i];
    }
    row.readByKeyDone = true;
}

Value Dataset::valueAt(int row, int column) {
    // Rows or columns out of range give a null value, whereas currentValue throws for a bad
    // column.
    if (!ensureRow(row) || column < 0 || column >= fieldCount())
        return Value();
    return resolved(rows_[size_t(row)], column);
}

Value Dataset::currentValue(int column) {
    if (column < 0 || column >= fieldCount())
        throw DbError(QStringLiteral("%1: field index %2 out of range").arg(objectName()).arg(column));
    if (isEditing())
        return resolved(buffer_, column);
    if (current_ < 0)
        return Value();
    return resolved(rows_[size_t(current_)], column);
}

void Dataset::setCurrentValue(int column, const Value& value) {
    if (!isEditing())
        throw DbError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
    const FieldDef& def = defs_.at(size_t(column));
    Value v = value;
    // Text longer than the field's size is cut. Example: size 10 and 12 characters keep the first
    // 10.
    if (def.type == FieldType::String && def.size > 0 && v.holds<QString>() && v.get<QString>().size() > def.size)
        v = Value(v.get<QString>().left(def.size));
    buffer_.values[size_t(column)] = v;
    emit fieldChanged(column);
}

void Dataset::edit() {
    checkBrowse("edit");
    if (isEditing())
        return;
    if (current_ < 0)
        throw DbError(QStringLiteral("%1: Cannot edit an empty dataset").arg(objectName()));
    // What the user edits is the whole row, the fields read by key included.
    if (readByKeyFrom_ >= 0)
        readByKeyOnce(rows_[size_t(current_)]);
    buffer_ = rows_[size_t(current_)];
    // The read values are taken only once, so a row already changed keeps those it had before its
    // first change.
    if (buffer_.original.empty())
        buffer_.original = buffer_.values;
    setState(State::Edit);
}

void Dataset::append() {
    checkBrowse("append");
    if (isEditing())
        post();
    buffer_ = Row();
    buffer_.values.assign(defs_.size(), Value());
    buffer_.original.assign(defs_.size(), Value());
    buffer_.status = RowStatus::Inserted;
    buffer_.readByKeyDone = true; // a new row has nothing stored to read
    setState(State::Insert);
    emit currentChanged(current_);
}

void Dataset::post() {
    if (!isEditing())
        throw DbError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
    const bool inserting = state_ == State::Insert;
    writeRow(buffer_, inserting); // throws: the row stays in edit or insert state
    if (inserting) {
        // A new row goes to the end of the rows held, wherever the list was.
        rows_.push_back(buffer_);
        const int at = int(rows_.size()) - 1;
        emit rowsInserted(at, at);
        current_ = at;
    } else {
        rows_[size_t(current_)] = buffer_;
        emit rowChanged(current_);
    }
    eof_ = bof_ = false;
    setState(State::Browse);
    emit currentChanged(current_);
}

void Dataset::postOrCancel() {
    try {
        post();
    } catch (...) {
        cancel();
        throw;
    }
}

void Dataset::cancel() {
    if (!isEditing())
        return;
    buffer_ = Row();
    setState(State::Browse);
    emit currentChanged(current_);
}

void Dataset::deleteRow() {
    checkBrowse("delete");
    // Deleting the row being inserted only drops it, and nothing stored is touched.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (state_ == State::Edit)
        cancel();
    if (current_ < 0)
        throw DbError(QStringLiteral("%1: Cannot delete from an empty dataset").arg(objectName()));
    // removeRow sees the row while it is still in the list and current.
    removeRow(rows_[size_t(current_)]);
    const int removed = current_;
    rows_.erase(rows_.begin() + removed);
    // The current row is valid again before anything that can fail runs: a
    // fetch of the next row, or a listener reading it.
    current_ = rows_.empty() ? -1 : std::min(removed, int(rows_.size()) - 1);
    eof_ = rows_.empty();
    emit rowsRemoved(removed, removed);
    // The next row, when it was not read yet, takes the place. A cursor that
    // cannot read it (a connection attached again) ends the rows read: the
    // delete goes on, and the list is read again once it is stored.
    bool next = false;
    try {
        next = ensureRow(removed);
    } catch (const DbError&) {
    }
    // Example: five rows held, row 4 deleted: current becomes 3, then row 4 is read from the
    // cursor if it has one more, and becomes current.
    if (next) {
        current_ = removed;
        eof_ = false;
    }
    emit currentChanged(current_);
}

} // namespace fw
