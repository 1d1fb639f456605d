#include "Transaction.h"

#include "Connection.h"
#include "DbError.h"

namespace fw {

Transaction::Transaction(Connection& connection) : connection_(connection) {
    connection_.startTransaction();
    active_ = true;
}

Transaction::~Transaction() {
    if (!active_)
        return;
    try {
        connection_.rollback();
    } catch (const DbError&) {
        // The transaction went with the connection; there is nothing left to undo.
    }
}

void Transaction::commit() {
    connection_.commit();
    active_ = false;
}

void Transaction::rollback() {
    active_ = false;
    connection_.rollback();
}

} // namespace fw
