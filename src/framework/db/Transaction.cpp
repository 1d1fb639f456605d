/*
 * Ties an explicit transaction to a scope: the constructor starts or joins one, and commit,
 * rollback or the destructor end only a transaction this object started.
 */
#include "Transaction.h"

#include "Connection.h"
#include "DbError.h"

namespace fw {

Transaction::Transaction(Connection& connection) : connection_(connection) {
    joined_ = connection_.inTransaction();
    if (!joined_)
        connection_.startTransaction();
    active_ = true;
}

Transaction::~Transaction() {
    if (active_)
        rollback();
}

void Transaction::commit() {
    if (!joined_ && active_)
        connection_.commit();
    active_ = false;
}

void Transaction::rollback() {
    // Read before active_ is cleared, which makes a second rollback, or one after commit, do
    // nothing.
    const bool mine = active_ && !joined_;
    active_ = false;
    if (!mine || !connection_.inTransaction())
        return;
    try {
        connection_.rollback();
    } catch (const DbError&) {
        // The transaction went with the connection; there is nothing left to undo.
    }
}

} // namespace fw
