#pragma once

#include "Query.h"

namespace fw {

// The insert, modify and delete statements that write a cached query's rows.
// A parameter named after a field takes the row's current value; one named
// "OLD_" and a field takes the value read from the server.
struct UpdateSql {
    SqlLines modifySql;
    SqlLines insertSql;
    SqlLines deleteSql;
};

// A query whose posted and deleted rows stay in the dataset until applied.
// applyUpdates() runs the update statements in the order the changes were
// made; a statement that does not touch exactly one row fails with
// "Update failed". The changes stay pending until commitUpdates(), so a
// caller whose transaction failed still holds every value typed.
class CachedQuery : public Query {
    Q_OBJECT
public:
    explicit CachedQuery(Connection& connection, QObject* parent = nullptr);
    ~CachedQuery() override;

    UpdateSql& updateObject() { return update_; }

    bool updatesPending() const;
    void applyUpdates();
    void commitUpdates();
    // Drops every pending change: inserted rows go, changed rows get their
    // values back, deleted rows return to where they were.
    void cancelUpdates();

    // Undoes the latest pending change and gives it back to the user: an
    // inserted or changed row returns to insert or edit state with every value
    // as typed, a deleted row returns to the list. For a save that failed.
    void resumeLastChange();

    // Rows taken out of the list by pending deletes.
    int pendingDeleteCount() const { return int(deleted_.size()); }

protected:
    void writeRow(Row& row, bool inserting) override;
    void removeRow(Row& row) override;

private:
    struct DeletedRow {
        Row row;
        int index;
    };
    void applyOne(Row& row, const SqlLines& sql, Statement& statement);

    UpdateSql update_;
    std::vector<DeletedRow> deleted_;
    Statement modify_;
    Statement insert_;
    Statement delete_;
};

} // namespace fw
