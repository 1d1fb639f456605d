/*
 * A Query over a whole table read in key order, plus a second statement that looks up one key;
 * findKey() replaces the query's rows with what that lookup returns.
 */
#include "Table.h"

#include "DbError.h"

namespace fw {

Table::Table(Connection& connection, const QString& tableName, const QStringList& keyFields, QObject* parent)
    : Query(connection, parent), tableName_(tableName), keyFields_(keyFields), keyLookup_(connection) {
    setObjectName(tableName);
    setUpdateTable(tableName, keyFields);
    // The key fields joined by commas give the order, e.g. keys ID and SEQ give "order by ID,
    // SEQ".
    sql().setText({QStringLiteral("select * from %1").arg(tableName),
                   QStringLiteral("order by %1").arg(keyFields.join(QStringLiteral(", ")))});
}

void Table::open() {
    Query::open();
}

void Table::openForAppend() {
    openWithoutRows();
}

bool Table::findKey(const std::vector<Value>& key) {
    if (!isActive())
        open();
    // The key needs exactly one value per key field, in the same order.
    if (key.size() != size_t(keyFields_.size()))
        throw DbError(QStringLiteral("%1: findKey needs %2 key values").arg(tableName_).arg(keyFields_.size()));
    // A pending edit is posted first, since the rows it belongs to are about to be replaced.
    if (isEditing())
        post();
    QStringList where;
    for (const QString& k : keyFields_)
        where << k + QStringLiteral(" = ?");
    keyLookup_.prepare(QStringLiteral("select * from %1 where %2").arg(tableName_, where.join(QStringLiteral(" and "))));
    keyLookup_.openCursor(key);
    std::vector<Row> found;
    Row r;
    while (keyLookup_.fetch(r.values)) {
        found.push_back(r);
    }
    // The table's cursor gives way to the row found; browsing starts again from it.
    statement().closeCursor();
    // With no row found the rows are not reset and false is returned.
    const bool ok = !found.empty();
    if (ok)
        resetRows(std::move(found));
    return ok;
}

} // namespace fw
