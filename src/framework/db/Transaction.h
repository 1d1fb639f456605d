#pragma once

namespace fw {

class Connection;

// Starts an explicit transaction on a connection and rolls it back when it
// goes out of scope without a commit, so no exit path leaves half a change.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool active() const { return active_; }

private:
    Connection& connection_;
    bool active_ = false;
};

} // namespace fw
