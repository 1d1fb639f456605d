#pragma once

#include "Dataset.h"
#include "Param.h"
#include "SqlLines.h"
#include "Statement.h"

#include <map>
#include <memory>
#include <vector>

namespace fw {

// A dataset over a statement whose text is rebuilt line by line. Named
// parameters (":ano") are bound by name or position before opening.
// By default read only; setUpdateTable() makes posted rows go straight to
// that table (the insert or update committed with the statement).
class Query : public Dataset {
    Q_OBJECT
public:
    explicit Query(Connection& connection, QObject* parent = nullptr);
    ~Query() override;

    SqlLines& sql() { return sql_; }

    Param& param(const QString& name);
    Param& paramAt(int position); // among distinct names, in order of appearance
    int paramCount();

    void prepare();
    // The engine's plan for the statement, prepared first if need be.
    QString plan();
    void open();
    void close();
    // Runs a statement that returns no rows; gives the number of rows touched.
    std::uint64_t execSql();

    void setUpdateTable(const QString& table, const QStringList& keyFields);

    // Browses by key: the statement's text (up to and within its WHERE
    // clause, with no ORDER BY) is read in the order of these fields, which
    // tell its rows apart. Último, a move before the rows held and a locate
    // by these fields read just the rows they show (windowRows at most) by
    // key, through an index that serves the order, whatever the size of the
    // result; Próximo reads on as the rows come.
    void setKeyedOrder(const QStringList& fields, int windowRows);
    // The engine's plans for the windows' statements: the last rows, the
    // rows before a key, the rows from a key on (prepared first if need be).
    QStringList windowPlans();

    // A statement giving fields the main statement leaves out, for one row:
    // its parameters are named after the main statement's fields (the key),
    // its columns become fields of this dataset after the main ones, read
    // for a row only when first asked for. A list of many rows then holds
    // no memo it does not show. Empty: none.
    SqlLines& readByKeySql() { return readByKeySql_; }

protected:
    // Active with the statement's fields and no row: nothing is read.
    void openWithoutRows();
    bool fetchRow(std::vector<Value>& values) override;
    Value readBlob(const BlobId& id, FieldType type) override;
    std::vector<Value> readByKey(const std::vector<Value>& readValues) override;
    void writeRow(Row& row, bool inserting) override;
    void removeRow(Row& row) override;
    void reopen() override;
    bool keyed() const override { return !orderFields_.isEmpty(); }
    QStringList windowKeyFields() const override { return orderFields_; }
    void windowAtEnd() override;
    bool windowBefore() override;
    bool windowAt(const std::vector<Value>& key) override;
    // The rows still to come were to come from a cursor of an attachment
    // since replaced (the connection lost and attached again).
    bool sourceStale() const { return source_ && source_->cursorStale(); }
    // The key of a row held, in the order's fields.
    std::vector<Value> windowKeyOf(const Row& row);

    Statement& statement() { return *statement_; }
    std::vector<Value> boundValues(const QStringList& names);
    void openWith(Statement& statement, const std::vector<Value>& values);

private:
    void textChanged();
    // The statement's text in the browsing order, descending or not, limited
    // to a window's rows or not, within a condition on the key (op: the
    // comparison of the key with the WINDOW_KEY_n parameters), if any.
    QString orderedText(const QString& op, bool descending, bool limited) const;
    std::vector<Value> windowValues(Statement& statement, const std::vector<Value>& key);
    std::vector<Row> readWindow(Statement& statement, const std::vector<Value>& values);
    void syncParams();
    void drainBeforeTransactionEnds();

    SqlLines sql_;
    std::unique_ptr<Statement> statement_;
    SqlLines readByKeySql_;
    std::unique_ptr<Statement> byKey_;
    std::vector<Param> params_;
    bool paramsStale_ = true;
    Statement* source_ = nullptr; // the statement rows are read from
    std::vector<Value> singleRow_; // the output row of a statement without a cursor
    bool singleRowPending_ = false;
    // Statements this dataset generates to write rows, prepared once each.
    Statement& writer(const QString& sql);
    void runOne(const QString& sql, const std::vector<Value>& values, bool mustTouchOne);
    std::map<QString, std::unique_ptr<Statement>> writers_;
    QString updateTable_;
    QStringList keyFields_;
    QStringList orderFields_;
    int windowRows_ = 0;
    std::unique_ptr<Statement> window_;  // a window read whole: the last rows, or those before
    std::unique_ptr<Statement> fromKey_; // a cursor from a key on
};

} // namespace fw
