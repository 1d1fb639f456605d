#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

namespace fw {

// An error of the database layer or the server. The text is the server's own,
// unchanged, so windows can show it as it stands; the engine's status codes
// give its kind, so code decides by kind and never by wording.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        Other,
        LostConnection,   // network failure, server shut down, attachment ended
        KeyViolation,     // another row already holds the key or unique value
        LockConflict,     // another transaction holds the row (no wait)
        OutOfRange,       // a number the column or type cannot hold
        Truncation,       // a text longer than the column
        MissingCharacter, // a character the connection's character set lacks
    };

    // constraint: the key or unique index a key violation names.
    explicit DbError(const QString& message, std::vector<long> codes = {}, QString constraint = {});

    QString message() const { return message_; }
    const std::vector<long>& codes() const { return codes_; }
    bool hasCode(long code) const;
    Kind kind() const;
    // The name of the primary key, unique constraint or unique index another
    // row already holds; empty for other errors.
    QString constraint() const { return constraint_; }

    bool isKeyViolation() const { return kind() == Kind::KeyViolation; }
    bool isLockConflict() const { return kind() == Kind::LockConflict; }
    bool isConnectionLost() const { return kind() == Kind::LostConnection; }
    // A key violation on the named key (case-insensitive).
    bool violates(const QString& constraintName) const;

private:
    QString message_;
    std::vector<long> codes_;
    QString constraint_;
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
    Kind conflict() const { return kind_; }

private:
    Kind kind_;
};

} // namespace fw
