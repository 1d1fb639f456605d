#pragma once

#include <QHash>
#include <QString>

namespace Firebird {
class ITransaction;
} // namespace Firebird

namespace fw {

class Connection;

// The digits each decimal column of a table was declared with (NUMERIC(15,2):
// 15). A statement's description gives only the storage type and the scale,
// so the catalogue is asked, for all of a table's decimal columns at once in
// a single round trip, the first time a statement shows one of them; the
// answer is kept for as long as the connection lasts.
class DeclaredPrecisions {
public:
    // 0 when the catalogue does not say (no such table, a field of a
    // procedure, a precision never recorded).
    int of(const Connection& connection, Firebird::ITransaction* transaction, const QString& relation,
           const QString& field);
    void clear() { tables_.clear(); }

private:
    QHash<QString, int> read(const Connection& connection, Firebird::ITransaction* transaction,
                             const QString& relation) const;

    QHash<QString, QHash<QString, int>> tables_; // relation -> field -> digits
};

} // namespace fw
