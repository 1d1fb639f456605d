#include "DbError.h"

#include <ibase.h>

#include <algorithm>

namespace fw {

DbError::DbError(const QString& message, std::vector<long> codes)
    : std::runtime_error(message.toStdString()), message_(message), codes_(std::move(codes)) {}

bool DbError::hasCode(long code) const {
    return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

bool DbError::isKeyViolation() const {
    return hasCode(isc_unique_key_violation) || hasCode(isc_no_dup);
}

bool DbError::isLockConflict() const {
    return hasCode(isc_lock_conflict) || hasCode(isc_update_conflict) || hasCode(isc_deadlock);
}

bool DbError::isConnectionLost() const {
    static const long lost[] = {isc_network_error, isc_net_read_err,     isc_net_write_err,
                                isc_lost_db_connection, isc_shutdown,    isc_att_shutdown,
                                isc_conn_lost,     isc_bad_db_handle,    isc_net_connect_err};
    return std::any_of(std::begin(lost), std::end(lost), [this](long c) { return hasCode(c); });
}

} // namespace fw
