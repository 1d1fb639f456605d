/*
 * Keeps a query's posted and deleted rows as pending changes and writes them to the server on
 * demand. Dataset's post and deleteRow call writeRow and removeRow, which stamp each change with
 * an increasing change order; deleted rows wait in deleted_ with the position they had.
 * applyUpdates runs the insert, modify and delete statements in that order, first checking a
 * modified row against the stored one when a refresh statement is set, and calls restorePending on
 * failure. commitUpdates settles the changes after the caller's commit, while cancelUpdates and
 * resumeLastChange undo them from the rows' read values.
 */
#include "CachedQuery.h"

#include "DbError.h"

#include <algorithm>

namespace fw {

CachedQuery::CachedQuery(Connection& connection, QObject* parent)
    : Query(connection, parent), refresh_(connection), modify_(connection), insert_(connection), delete_(connection) {
    // Replacing or closing the rows drops the pending deletes with them, since their recorded
    // positions would point into rows no longer held.
    connect(this, &Dataset::rowsReset, this, [this] { deleted_.clear(); });
}

CachedQuery::~CachedQuery() = default;

bool CachedQuery::updatesPending() const {
    if (!deleted_.empty())
        return true;
    auto& self = const_cast<CachedQuery&>(*this);
    return std::any_of(self.rows().begin(), self.rows().end(),
                       [](const Row& r) { return r.status != RowStatus::Unchanged; });
}

// A row already Inserted or Modified keeps its status and its first change order, so typing into a
// new row again before applying still writes a single insert, with the latest values.
void CachedQuery::writeRow(Row& row, bool inserting) {
    if (inserting) {
        row.status = RowStatus::Inserted;
        row.changeOrder = nextChangeOrder();
    } else if (row.status == RowStatus::Unchanged) {
        row.status = RowStatus::Modified;
        row.changeOrder = nextChangeOrder();
    }
}

// An inserted row that is deleted simply vanishes; any other is kept aside with recNo() so
// cancelUpdates and resumeLastChange can put it back there.
void CachedQuery::removeRow(Row& row) {
    if (row.status == RowStatus::Inserted)
        return; // never reached the server: nothing to delete there
    DeletedRow d{row, recNo()};
    d.row.changeOrder = nextChangeOrder();
    deleted_.push_back(std::move(d));
}

// One value per statement parameter, in the statement's order: a parameter OLD_X takes field X's
// read value, a parameter X its current value. A name matching no field throws from field().
std::vector<Value> CachedQuery::paramValues(Row& row, Statement& statement) {
    std::vector<Value> values;
    for (const QString& name : statement.paramNames()) {
        const bool old = name.startsWith(QLatin1String("OLD_"));
        const int column = field(old ? name.mid(4) : name).index();
        resolved(row, column); // memo text read before the row is written back
        values.push_back(old ? readValues(row)[size_t(column)] : row.values[size_t(column)]);
    }
    return values;
}

// Reads the stored row through refreshSql and compares each returned column, matched by name, with
// the row's read values; columns the dataset lacks are skipped. The cursor is closed before either
// conflict is thrown. The read values take the stored ones even when it throws, so a second apply
// writes over them.
void CachedQuery::checkStored(Row& row) {
    refresh_.prepare(update_.refreshSql.text());
    refresh_.openCursor(paramValues(row, refresh_));
    std::vector<Value> stored;
    const bool found = refresh_.fetch(stored);
    const std::vector<FieldDef>& columns = refresh_.columns();
    for (size_t i = 0; found && i < stored.size(); ++i)
        if (stored[i].holds<BlobId>())
            stored[i] = refresh_.readBlob(stored[i].get<BlobId>(), columns[i].type);
    refresh_.closeCursor();
    if (!found)
        throw UpdateConflict(UpdateConflict::Kind::Deleted);
    if (row.original.empty())
        row.original = row.values;
    bool changed = false;
    for (size_t i = 0; i < columns.size(); ++i) {
        const int column = fieldIndex(columns[i].name);
        if (column < 0)
            continue;
        Value& read = row.original[size_t(column)]; // memos were read with the row
        if (!sameValue(read, stored[i])) {
            changed = true;
            read = stored[i];
        }
    }
    if (changed)
        throw UpdateConflict(UpdateConflict::Kind::Changed);
}

void CachedQuery::applyOne(Row& row, const SqlLines& sql, Statement& statement) {
    if (&statement == &modify_ && update_.refreshSql.count() > 0)
        checkStored(row);
    statement.prepare(sql.text());
    const std::vector<Value> values = paramValues(row, statement);
    // An insert of one row's values stores that row or fails: its count is not asked.
    const Statement::RowCount count = &statement == &insert_ ? Statement::RowCount::NotWanted : Statement::RowCount::Wanted;
    // Modifies and deletes must touch exactly one row; a key matching none or several fails the
    // whole apply.
    if (statement.execute(values, nullptr, count) != 1)
        throw DbError(QStringLiteral("Update failed"));
}

void CachedQuery::applyUpdates() {
    struct Pending {
        Row* row;
        const SqlLines* sql;
        Statement* statement;
    };
    std::vector<Pending> pending;
    for (DeletedRow& d : deleted_)
        pending.push_back({&d.row, &update_.deleteSql, &delete_});
    for (Row& r : rows()) {
        if (r.status == RowStatus::Inserted)
            pending.push_back({&r, &update_.insertSql, &insert_});
        else if (r.status == RowStatus::Modified)
            pending.push_back({&r, &update_.modifySql, &modify_});
    }
    // Statements reach the server in the order the changes were made: deleting a row and then
    // inserting one with its key runs the delete first.
    std::sort(pending.begin(), pending.end(),
              [](const Pending& a, const Pending& b) { return a.row->changeOrder < b.row->changeOrder; });
    try {
        for (const Pending& p : pending)
            applyOne(*p.row, *p.sql, *p.statement);
    } catch (...) {
        // Any failure, a conflict or a server error alike, becomes an editable change again before
        // the caller sees it.
        restorePending();
        throw;
    }
}

void CachedQuery::restorePending() {
    if (updatesPending())
        resumeLastChange();
    // cancelUpdates would cancel a row being edited, so the remaining changes are dropped only
    // when the resumed change is not in edit, as when a deleted row went back to the list.
    if (updatesPending() && !isEditing())
        cancelUpdates();
}

namespace {

// The order of two keys of a browsing order: numbers as numbers, the rest as text.
int compareKeys(const std::vector<Value>& a, const std::vector<Value>& b) {
    // Example: keys 9 and 10 held as integers give -1, whereas as text "10" sorts before "9". When
    // one key is shorter and the shared values match, the keys compare equal.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (sameValue(a[i], b[i]))
            continue;
        if (a[i].holds<std::int64_t>() && b[i].holds<std::int64_t>())
            return a[i].get<std::int64_t>() < b[i].get<std::int64_t>() ? -1 : 1;
        return a[i].toString() < b[i].toString() ? -1 : 1;
    }
    return 0;
}

} // namespace

// Takes the row out and puts it back before the first held row whose key is not smaller. Example:
// held keys 10, 20, 30, the whole result read, new key 25: place is 2, between 20 and 30.
void CachedQuery::placeByKey(int at) {
    Row row = takeRow(at);
    const std::vector<Value> key = windowKeyOf(row);
    const int n = fetchedCount();
    // Beyond the rows held on a side not read yet: the cursor reading on
    // may or may not deliver the row (it may have read past its place
    // already), so the window is read again at the row, which it then holds once.
    const bool beforeHeld = n > 0 && compareKeys(key, windowKeyOf(rows().front())) < 0;
    const bool afterHeld = n == 0 || compareKeys(key, windowKeyOf(rows().back())) > 0;
    if ((beforeHeld && !atStart()) || (afterHeld && !allFetched())) {
        windowAt(key);
        return;
    }
    int place = 0;
    while (place < n && compareKeys(windowKeyOf(rows()[size_t(place)]), key) < 0)
        ++place;
    insertRowAt(place, std::move(row));
    moveTo(place);
}

void CachedQuery::commitUpdates() {
    // Taken before the statuses are cleared below, after which nothing would look pending.
    const bool changed = updatesPending();
    int inserted = -1;
    for (size_t i = 0; i < rows().size(); ++i) {
        Row& r = rows()[i];
        // The last inserted row in the list; post appends inserted rows at the end.
        if (r.status == RowStatus::Inserted)
            inserted = int(i);
        r.original.clear();
        r.status = RowStatus::Unchanged;
    }
    deleted_.clear();
    if (keyed()) {
        // Browsed by key: the saved row takes its place in the order, and
        // nothing is read again (a changed row keeps its key, a deleted one
        // is gone already).
        if (changed && inserted >= 0 && !isEditing())
            placeByKey(inserted);
        // Saved on an attachment opened since the rows were read: the rows
        // still to come are read again from the row shown.
        if (sourceStale() && !allFetched() && recNo() >= 0)
            windowAt(windowKeyOf(rows()[size_t(recNo())]));
        return;
    }
    // Reading again is skipped while a row is being typed, and without key fields the row shown
    // could not be found again.
    if (!changed || keyFields().isEmpty() || !isActive() || isEditing())
        return;
    std::vector<Value> key;
    if (recNo() >= 0)
        for (const QString& k : keyFields())
            key.push_back(field(k).value());
    close();
    open();
    if (!key.empty())
        locate(keyFields(), key);
}

void CachedQuery::resumeLastChange() {
    if (isEditing())
        return;
    int latest = -1;
    for (size_t i = 0; i < rows().size(); ++i)
        if (rows()[i].status != RowStatus::Unchanged &&
            (latest < 0 || rows()[i].changeOrder > rows()[size_t(latest)].changeOrder))
            latest = int(i);
    // deleted_ grows in change order, so its last entry is the latest delete.
    const bool deleteIsLatest =
        !deleted_.empty() && (latest < 0 || deleted_.back().row.changeOrder > rows()[size_t(latest)].changeOrder);
    if (deleteIsLatest) {
        DeletedRow d = deleted_.back();
        deleted_.pop_back();
        d.row.status = RowStatus::Unchanged;
        // Example: a row deleted at position 7 while only 5 rows are held goes back at 5.
        const int at = std::min(std::max(0, d.index), fetchedCount());
        rows().insert(rows().begin() + at, d.row);
        emit rowsInserted(at, at);
        moveTo(at);
        return;
    }
    if (latest < 0)
        return;
    Row typed = rows()[size_t(latest)];
    if (typed.status == RowStatus::Inserted) {
        rows().erase(rows().begin() + latest);
        emit rowsRemoved(latest, latest);
        typed.original.assign(typed.values.size(), Value());
        // Editing resumes next to where the row stood; the position is -1 when the list is now
        // empty.
        resumeEditing(State::Insert, std::min(latest, fetchedCount() - 1), typed);
    } else {
        // The list row gets back its read values, and the typed copy becomes the edit buffer;
        // marked Unchanged, it gets a new change order when posted again.
        Row& stored = rows()[size_t(latest)];
        stored.values = readValues(stored);
        stored.original.clear();
        stored.status = RowStatus::Unchanged;
        emit rowChanged(latest);
        typed.status = RowStatus::Unchanged;
        resumeEditing(State::Edit, latest, typed);
    }
}

void CachedQuery::cancelUpdates() {
    if (isEditing())
        cancel();
    std::vector<Row> kept;
    for (Row& r : rows()) {
        if (r.status == RowStatus::Inserted)
            continue;
        r.values = readValues(r);
        r.original.clear();
        r.status = RowStatus::Unchanged;
        kept.push_back(r);
    }
    // Deleted rows go back in order of their recorded positions, each clamped to the rows kept so
    // far.
    std::sort(deleted_.begin(), deleted_.end(),
              [](const DeletedRow& a, const DeletedRow& b) { return a.index < b.index; });
    for (DeletedRow& d : deleted_) {
        d.row.status = RowStatus::Unchanged;
        const size_t at = std::min(size_t(std::max(0, d.index)), kept.size());
        kept.insert(kept.begin() + long(at), d.row);
    }
    deleted_.clear();
    const bool complete = allFetched();
    const int current = recNo();
    resetRows(std::move(kept), complete);
    // The former position, clamped, since dropping inserted rows may have shortened the list.
    if (current >= 0)
        moveTo(std::min(current, fetchedCount() - 1));
}

} // namespace fw
