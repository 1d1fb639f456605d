#pragma once

#include "Query.h"

namespace fw {

// The insert, modify and delete statements that write a cached query's rows.
// A parameter named after a field takes the row's current value; one named
// "OLD_" and a field takes the value read from the server.
//
// refreshSql, when given, reads the stored row (by "OLD_" values, under lock)
// before a modify: when it is gone, or any column it returns differs from
// the value read, nothing is written and UpdateConflict is thrown. The row's
// read values then become the stored ones, so applying it again writes over
// them, and a further change by someone else is caught again.
struct UpdateSql {
    SqlLines modifySql;
    SqlLines insertSql;
    SqlLines deleteSql;
    SqlLines refreshSql;
};

// A query whose posted and deleted rows stay in the dataset until applied.
// applyUpdates() runs the update statements in the order the changes were
// made; a statement that does not touch exactly one row fails with
// "Update failed". The changes stay pending until commitUpdates(), so a
// caller whose transaction failed still holds every value typed. When an
// apply fails, the dataset restores itself (restorePending): the caller
// rolls its transaction back and repairs nothing.
class CachedQuery : public Query {
    Q_OBJECT
public:
    explicit CachedQuery(Connection& connection, QObject* parent = nullptr);
    ~CachedQuery() override;

    UpdateSql& updateObject() { return update_; }

    bool updatesPending() const;
    void applyUpdates();
    // Settles the applied changes once their transaction has committed, then
    // reads the list again (when key fields are set) and returns to the row
    // that was current: a cursor opened before the commit could otherwise
    // deliver a saved row a second time, or miss the order the statement gives.
    void commitUpdates();
    // Drops every pending change: inserted rows go, changed rows get their
    // values back, deleted rows return to where they were.
    void cancelUpdates();

    // Undoes the latest pending change and gives it back to the user: an
    // inserted or changed row returns to insert or edit state with every value
    // as typed, a deleted row returns to the list. For a save that failed.
    void resumeLastChange();

    // After a write that did not reach the database: the latest change goes
    // back to the user as typed (resumeLastChange) and any other pending
    // change is dropped, so no later apply carries it out.
    void restorePending();

protected:
    void writeRow(Row& row, bool inserting) override;
    void removeRow(Row& row) override;

private:
    struct DeletedRow {
        Row row;
        int index;
    };
    void applyOne(Row& row, const SqlLines& sql, Statement& statement);
    std::vector<Value> paramValues(Row& row, Statement& statement);
    void checkStored(Row& row);
    // Moves a saved row of a list browsed by key where the order puts it.
    void placeByKey(int at);

    UpdateSql update_;
    Statement refresh_;
    std::vector<DeletedRow> deleted_;
    Statement modify_;
    Statement insert_;
    Statement delete_;
};

} // namespace fw
