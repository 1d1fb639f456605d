#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

namespace fw {

// An error of the database layer or the server. The text is the server's own,
// unchanged, so windows can show it as it stands; the status codes let callers
// tell a key collision or a lock conflict from other failures.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, std::vector<long> codes = {});

    QString message() const { return message_; }
    const std::vector<long>& codes() const { return codes_; }
    bool hasCode(long code) const;

    // Another row already holds the key (unique or primary key violation).
    bool isKeyViolation() const;
    // Another transaction holds the row or key (no-wait lock conflict, update conflict).
    bool isLockConflict() const;
    // The attachment is gone: network failure, server shut down, lost connection.
    bool isConnectionLost() const;

private:
    QString message_;
    std::vector<long> codes_;
};

// A cached change not applied because the stored row is no longer the one
// read: another station changed or deleted it meanwhile.
class UpdateConflict : public DbError {
public:
    enum class Kind { Changed, Deleted };
    explicit UpdateConflict(Kind kind)
        : DbError(kind == Kind::Changed ? QStringLiteral("Record changed by another user")
                                        : QStringLiteral("Record deleted by another user")),
          kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

} // namespace fw
