/*
 * Classifies a database error by the engine status codes it carries rather than by its text.
 * hasCode searches the stored code list, and kind tests groups of codes in a fixed order, so the
 * first group with any match decides the kind. violates narrows a key violation to one named
 * constraint.
 */
#include "DbError.h"

#include <ibase.h>

#include <algorithm>

namespace fw {

DbError::DbError(const QString& message, std::vector<long> codes, QString constraint)
    : std::runtime_error(message.toStdString()), message_(message), codes_(std::move(codes)),
      constraint_(std::move(constraint)) {}

bool DbError::hasCode(long code) const {
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

DbError::Kind DbError::kind() const {
    auto any = [this](std::initializer_list<long> list) {
        return std::any_of(list.begin(), list.end(), [this](long c) { return hasCode(c); });
    };
    // A lost connection first: whatever else the status says, nothing more
    // can be asked on that attachment.
    if (any({isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection, isc_shutdown,
             isc_att_shutdown, isc_conn_lost, isc_bad_db_handle, isc_net_connect_err}))
        return Kind::LostConnection;
    // The groups below are tested in this order, so a status holding codes of two groups takes the
    // kind of the earlier one.
    if (any({isc_unique_key_violation, isc_no_dup}))
        return Kind::KeyViolation;
    if (any({isc_lock_conflict, isc_update_conflict, isc_deadlock}))
        return Kind::LockConflict;
    if (any({isc_transliteration_failed, isc_malformed_string}))
        return Kind::MissingCharacter;
    if (any({isc_string_truncation, isc_trunc_limits}))
        return Kind::Truncation;
    if (any({isc_numeric_out_of_range, isc_arith_except}))
        return Kind::OutOfRange;
    return Kind::Other;
}

// The name compares case-insensitively, and only once the codes already make this a key violation.
bool DbError::violates(const QString& constraintName) const {
    return isKeyViolation() && constraint_.compare(constraintName, Qt::CaseInsensitive) == 0;
}

} // namespace fw
