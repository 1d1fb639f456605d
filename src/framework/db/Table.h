#pragma once

#include "Query.h"

namespace fw {

// A whole table in key order. A posted row is written at once (committed
// with it outside an explicit transaction); findKey() makes the row with the
// given key the current one.
class Table : public Query {
    Q_OBJECT
public:
    Table(Connection& connection, const QString& tableName, const QStringList& keyFields,
          QObject* parent = nullptr);

    QString tableName() const { return tableName_; }
    void open();
    // Open to append rows only: the table's fields, no row read (the rows
    // there cost nothing, however many).
    void openForAppend();
    bool findKey(const std::vector<Value>& key);

private:
    QString tableName_;
    QStringList keyFields_;
    Statement keyLookup_;
};

} // namespace fw
