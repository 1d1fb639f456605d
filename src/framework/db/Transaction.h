#pragma once

namespace fw {

class Connection;

// An explicit transaction for the length of a scope. It starts one, or joins
// the one already open on the connection; it commits and rolls back only
// what it started, so a change made inside a larger one is decided by the
// larger one. Left without a commit, what it started is rolled back, so no
// exit path leaves half a change.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    // Quiet when the connection is gone: then nothing is left to undo.
    void rollback();
    bool active() const { return active_; }
    bool joined() const { return joined_; }

private:
    Connection& connection_;
    bool active_ = false;
    bool joined_ = false;
};

} // namespace fw
