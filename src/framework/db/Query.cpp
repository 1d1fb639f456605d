/*
 * Runs a statement text as a Dataset and can write changed rows back to one table. Named
 * parameters are kept in step with the text. open() prepares the main statement, binds values from
 * params_, and feeds rows through fetchRow(), with readByKeySql_'s columns read per row and added
 * after the main ones. After setKeyedOrder() the text gets an order by on the given fields, and
 * rows can be read in windows of windowRows_: from the end, before the first held row, or from a
 * key, each window through its own Statement. writeRow() and removeRow() build insert, update and
 * delete texts, and a prepared Statement is kept for each text in writers_.
 */
#include "Query.h"

#include "Connection.h"
#include "DbError.h"

#include <algorithm>

namespace fw {

// A change to the SQL text closes the query and marks the parameters stale; a change to the
// read-by-key text only closes it.
Query::Query(Connection& connection, QObject* parent)
    : Dataset(connection, parent), sql_([this] { textChanged(); }), statement_(new Statement(connection)),
      readByKeySql_([this] { close(); }), byKey_(new Statement(connection)), window_(new Statement(connection)),
      fromKey_(new Statement(connection)) {
    connect(&connection, &Connection::transactionEnding, this, &Query::drainBeforeTransactionEnds);
    // When the connection closes, every prepared statement is let go, the cached writers included.
    connect(&connection, &Connection::closing, this, [this] {
        close();
        statement_->unprepare();
        byKey_->unprepare();
        window_->unprepare();
        fromKey_->unprepare();
        writers_.clear();
    });
}

Query::~Query() = default;

void Query::textChanged() {
    close();
    paramsStale_ = true;
    // count() is taken here as how many pieces the text now has, so an empty text clears the
    // parameters.
    if (sql_.count() == 0) // a statement rebuilt from scratch starts without values
        params_.clear();
}

// Rebuilt only after the text changed. Each name is kept once, in the order first seen, and takes
// the bound value of an old parameter of that name. For example, an old A bound to 5 and new text
// using :B, :A, :A give B unbound and A = 5.
void Query::syncParams() {
    if (!paramsStale_)
        return;
    const QStringList names = SqlParams::parse(sql_.text()).names;
    std::vector<Param> fresh;
    // A parameter bound before the text was finished keeps its value.
    for (const QString& n : names) {
        bool seen = false;
        for (const Param& p : fresh)
            seen = seen || p.name() == n;
        if (seen)
            continue;
        fresh.emplace_back(n);
        for (const Param& old : params_)
            if (old.name() == n && old.isBound())
                fresh.back().setValue(old.value());
    }
    params_ = std::move(fresh);
    paramsStale_ = false;
}

Param& Query::param(const QString& name) {
    syncParams();
    // The name is upper-cased before comparing, so a lookup matches a stored name only in its
    // upper-case form.
    const QString upper = name.toUpper();
    for (Param& p : params_)
        if (p.name() == upper)
            return p;
    throw DbError(QStringLiteral("%1: Parameter '%2' not found").arg(objectName(), name));
}

Param& Query::paramAt(int position) {
    syncParams();
    if (position < 0 || position >= int(params_.size()))
        throw DbError(QStringLiteral("%1: Parameter index %2 out of range").arg(objectName()).arg(position));
    return params_[size_t(position)];
}

int Query::paramCount() {
    syncParams();
    return int(params_.size());
}

void Query::prepare() {
    // In keyed mode the main statement is the text with the order by, with no key condition and no
    // row limit.
    statement_->prepare(keyed() ? orderedText(QString(), false, false) : sql_.text());
}

void Query::setKeyedOrder(const QStringList& fields, int windowRows) {
    close();
    orderFields_ = fields;
    windowRows_ = windowRows;
}

// With orderFields_ A, B and op "<", the condition becomes (A < :WINDOW_KEY_0 or (A =
// :WINDOW_KEY_0 and B < :WINDOW_KEY_1)), preceded by "and A <= :WINDOW_KEY_0 and". The text is
// extended with "and", so the base text must end inside a where clause.
QString Query::orderedText(const QString& op, bool descending, bool limited) const {
    QString text = sql_.text();
    if (!op.isEmpty()) {
        // (a > :k0 or (a = :k0 and b OP :k1)): the rows past a key in the
        // order, each field strictly beyond but the last.
        const QString strict = op.startsWith(QLatin1Char('<')) ? QStringLiteral("<") : QStringLiteral(">");
        QString condition;
        for (int i = int(orderFields_.size()) - 1; i >= 0; --i) {
            const QString f = orderFields_[i];
            const QString k = QStringLiteral(":WINDOW_KEY_%1").arg(i);
            condition = condition.isEmpty() ? QStringLiteral("%1 %2 %3").arg(f, op, k)
                                            : QStringLiteral("(%1 %2 %3 or (%1 = %3 and %4))").arg(f, strict, k, condition);
        }
        // The first field's bound on its own as well: the engine starts its
        // walk of the index there instead of at the first row of the result.
        const QString bound = strict == QLatin1String("<") ? QStringLiteral("<=") : QStringLiteral(">=");
        text += QStringLiteral("\n  and %1 %2 :WINDOW_KEY_0 and ").arg(orderFields_.front(), bound) + condition;
    }
    QStringList order;
    for (const QString& f : orderFields_)
        order << (descending ? f + QStringLiteral(" desc") : f);
    text += QStringLiteral("\norder by ") + order.join(QStringLiteral(", "));
    if (limited)
        text += QStringLiteral(" rows %1").arg(windowRows_);
    return text;
}

QStringList Query::windowPlans() {
    QStringList plans;
    window_->prepare(orderedText(QString(), true, true));
    plans << window_->plan();
    window_->prepare(orderedText(QStringLiteral("<"), true, true));
    plans << window_->plan();
    fromKey_->prepare(orderedText(QStringLiteral(">="), false, false));
    plans << fromKey_->plan();
    return plans;
}

// Values follow the statement's own parameter order. WINDOW_KEY_n takes key[n], since mid(11)
// drops the 11-character prefix, and any other name takes the query's bound value; a key that is
// too short makes at() throw.
std::vector<Value> Query::windowValues(Statement& statement, const std::vector<Value>& key) {
    std::vector<Value> values;
    for (const QString& n : statement.paramNames()) {
        if (n.startsWith(QLatin1String("WINDOW_KEY_")))
            values.push_back(key.at(size_t(n.mid(11).toInt())));
        else
            values.push_back(boundValues({n}).front());
    }
    return values;
}

// Blobs are read while the cursor is still open. When read-by-key columns exist, each row is
// widened to fieldCount() so those columns are present, holding default values.
std::vector<Dataset::Row> Query::readWindow(Statement& statement, const std::vector<Value>& values) {
    std::vector<Row> rows;
    statement.openCursor(values);
    const std::vector<FieldDef>& columns = statement.columns();
    for (;;) {
        Row r;
        if (!statement.fetch(r.values))
            break;
        for (size_t c = 0; c < r.values.size(); ++c)
            if (r.values[c].holds<BlobId>())
                r.values[c] = statement.readBlob(r.values[c].get<BlobId>(), columns[c].type);
        if (readByKeyFrom() >= 0)
            r.values.resize(size_t(fieldCount()));
        rows.push_back(std::move(r));
    }
    statement.closeCursor();
    return rows;
}

std::vector<Value> Query::windowKeyOf(const Row& row) {
    std::vector<Value> key;
    for (const QString& f : orderFields_)
        key.push_back(readValues(row).at(size_t(field(f).index())));
    return key;
}

// Reads the last windowRows_ rows by ordering descending with a row limit, then reverses them into
// ascending order. todas is true when fewer rows came back than the window holds, for example 30
// with a window of 50, since then no earlier rows exist.
void Query::windowAtEnd() {
    window_->prepare(orderedText(QString(), true, true));
    std::vector<Row> rows = readWindow(*window_, windowValues(*window_, {}));
    std::reverse(rows.begin(), rows.end());
    // The rows to the end are all here: the cursor from the start is let go.
    if (source_)
        source_->closeCursor();
    const bool todas = int(rows.size()) < windowRows_;
    const int ultima = int(rows.size()) - 1;
    replaceRows(std::move(rows), todas, true, ultima);
}

// Reads the rows just before the first held row: descending, strictly below its key, limited, then
// reversed and prepended. inicio is true when fewer rows than the window came back, and the result
// tells whether any row was found.
bool Query::windowBefore() {
    if (fetchedCount() == 0)
        return false;
    window_->prepare(orderedText(QStringLiteral("<"), true, true));
    std::vector<Row> rows = readWindow(*window_, windowValues(*window_, windowKeyOf(this->rows().front())));
    std::reverse(rows.begin(), rows.end());
    const bool inicio = int(rows.size()) < windowRows_;
    const bool achou = !rows.empty();
    prependRows(std::move(rows), inicio);
    return achou;
}

// Opens an unlimited ascending cursor from the first row at or after key. It is true only when
// that row's key equals key field by field, and false when there is no such row or the first row
// lies past the key.
bool Query::windowAt(const std::vector<Value>& key) {
    fromKey_->prepare(orderedText(QStringLiteral(">="), false, false));
    openWith(*fromKey_, windowValues(*fromKey_, key));
    setAtStart(false);
    if (fetchedCount() == 0)
        return false;
    const std::vector<Value> found = windowKeyOf(rows().front());
    for (size_t i = 0; i < key.size(); ++i)
        if (!sameValue(found[i], key[i]))
            return false;
    return true;
}

// Throws when any named parameter was never bound, while an explicit null is passed on as it is.
std::vector<Value> Query::boundValues(const QStringList& names) {
    std::vector<Value> values;
    for (const QString& n : names) {
        const Param& p = param(n);
        if (!p.isBound())
            throw DbError(QStringLiteral("%1: No value for parameter '%2'").arg(objectName(), n));
        values.push_back(p.value());
    }
    return values;
}

QString Query::plan() {
    prepare();
    return statement().plan();
}

void Query::open() {
    if (isActive())
        return;
    prepare();
    openWith(*statement_, boundValues(statement_->paramNames()));
}

// Makes the columns known without any cursor or rows: source_ stays null, so fetchRow() gives
// nothing.
void Query::openWithoutRows() {
    if (isActive())
        return;
    prepare();
    source_ = nullptr;
    singleRowPending_ = false;
    activate(statement_->columns());
}

void Query::openWith(Statement& statement, const std::vector<Value>& values) {
    source_ = &statement;
    singleRowPending_ = false;
    if (statement.isSelect()) {
        statement.openCursor(values);
    } else {
        // "execute procedure" and the like: one output row, or none.
        statement.execute(values, &singleRow_);
        singleRowPending_ = !singleRow_.empty();
    }
    // Read-by-key columns are added only for the main or from-key statement, and only when
    // readByKeySql_ has text. With 5 main columns, the read-by-key columns take positions 5
    // onward.
    if ((&statement != statement_.get() && &statement != fromKey_.get()) || readByKeySql_.count() == 0) {
        activate(statement.columns());
        return;
    }
    byKey_->prepare(readByKeySql_.text());
    std::vector<FieldDef> columns = statement.columns();
    const int readByKeyFrom = int(columns.size());
    columns.insert(columns.end(), byKey_->columns().begin(), byKey_->columns().end());
    activate(std::move(columns), readByKeyFrom);
}

// The key values come from the read row's fields that share the names of the by-key statement's
// parameters.
std::vector<Value> Query::readByKey(const std::vector<Value>& readValues) {
    std::vector<Value> key;
    for (const QString& name : byKey_->paramNames())
        key.push_back(readValues.at(size_t(field(name).index())));
    byKey_->openCursor(key);
    std::vector<Value> row;
    // A row another station deleted meanwhile has nothing to show.
    if (byKey_->fetch(row)) {
        for (size_t i = 0; i < row.size(); ++i)
            if (row[i].holds<BlobId>())
                row[i] = byKey_->readBlob(row[i].get<BlobId>(), byKey_->columns()[i].type);
    } else {
        row.assign(byKey_->columns().size(), Value());
    }
    byKey_->closeCursor();
    return row;
}

void Query::close() {
    if (source_)
        source_->closeCursor();
    source_ = nullptr;
    singleRowPending_ = false;
    deactivate();
}

void Query::reopen() {
    // Attached and prepared first: while the server is away this throws,
    // and the rows held stay on screen.
    connection().reattachIfLost();
    prepare();
    // Closed only after prepare() succeeded, so a failing prepare leaves the open rows untouched.
    close();
    open();
}

// Any open cursor is closed first; the number that execute gives for the statement is returned.
std::uint64_t Query::execSql() {
    close();
    prepare();
    return statement_->execute(boundValues(statement_->paramNames()));
}

// The single output row of a non-select is handed over once, and after that the answer comes from
// the source's fetch.
bool Query::fetchRow(std::vector<Value>& values) {
    if (singleRowPending_) {
        values = singleRow_;
        singleRowPending_ = false;
        return true;
    }
    return source_ && source_->fetch(values);
}

// Falls back to the main statement when nothing is open.
Value Query::readBlob(const BlobId& id, FieldType type) {
    return (source_ ? *source_ : *statement_).readBlob(id, type);
}

void Query::drainBeforeTransactionEnds() {
    // A cursor of the explicit transaction dies with it: read the rest (each
    // row with its memos) first. A failure is the transaction's failure,
    // reported to whoever ends it.
    if (!source_ || !source_->cursorInExplicitTransaction())
        return;
    // recordCount() is used for its effect of reading the remaining rows while the transaction
    // still lives.
    recordCount();
}

void Query::setUpdateTable(const QString& table, const QStringList& keyFields) {
    updateTable_ = table;
    keyFields_ = keyFields;
}

// One Statement is kept per text, so repeated writes reuse the same object; prepare() is called on
// each use.
Statement& Query::writer(const QString& sql) {
    std::unique_ptr<Statement>& st = writers_[sql];
    if (!st)
        st.reset(new Statement(connection()));
    st->prepare(sql);
    return *st;
}

void Query::runOne(const QString& sql, const std::vector<Value>& values, bool mustTouchOne) {
    const std::uint64_t n = writer(sql).execute(values, nullptr,
                                                mustTouchOne ? Statement::RowCount::Wanted : Statement::RowCount::NotWanted);
    // When a row must be touched, any count but 1 throws, for example a row another station
    // deleted or a key that matches two rows.
    if (mustTouchOne && n != 1)
        throw DbError(QStringLiteral("Update failed"));
}

// An insert lists only the non-null fields. An update sets only the fields that differ from the
// values as read; if only PRICE changed, it runs "update T set PRICE = ? where ID = ?".
void Query::writeRow(Row& row, bool inserting) {
    if (updateTable_.isEmpty())
        throw DbError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(objectName()));
    // Column names come from the table's own metadata, values travel as parameters.
    std::vector<Value> values;
    QStringList columns;
    if (inserting) {
        QStringList marks;
        for (int i = 0; i < fieldCount(); ++i) {
            if (row.values[size_t(i)].isNull())
                continue;
            columns << fieldDef(i).name;
            marks << QStringLiteral("?");
            values.push_back(resolved(row, i));
        }
        if (columns.isEmpty())
            throw DbError(QStringLiteral("%1: Cannot post an empty row").arg(objectName()));
        runOne(QStringLiteral("insert into %1 (%2) values (%3)")
                   .arg(updateTable_, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               values, false);
    } else {
        for (int i = 0; i < fieldCount(); ++i) {
            if (row.values[size_t(i)] == readValues(row)[size_t(i)])
                continue;
            columns << fieldDef(i).name + QStringLiteral(" = ?");
            values.push_back(resolved(row, i));
        }
        // With nothing changed, no statement runs and the row keeps its status.
        if (columns.isEmpty())
            return;
        QStringList where;
        for (const QString& k : keyFields_) {
            where << k + QStringLiteral(" = ?");
            // Key values come from the values as read, so a key changed in the edit still finds
            // the stored row.
            values.push_back(readValues(row)[size_t(field(k).index())]);
        }
        runOne(QStringLiteral("update %1 set %2 where %3")
                   .arg(updateTable_, columns.join(QStringLiteral(", ")), where.join(QStringLiteral(" and "))),
               values, true);
    }
    // Reached only after the write succeeded, so a failed write leaves the row's edits and status
    // as they were.
    row.original.clear();
    row.status = RowStatus::Unchanged;
}

void Query::removeRow(Row& row) {
    if (updateTable_.isEmpty())
        throw DbError(QStringLiteral("%1: Cannot modify a read-only dataset").arg(objectName()));
    QStringList where;
    std::vector<Value> values;
    for (const QString& k : keyFields_) {
        where << k + QStringLiteral(" = ?");
        values.push_back(readValues(row)[size_t(field(k).index())]);
    }
    // Must delete exactly one row, or runOne() throws.
    runOne(QStringLiteral("delete from %1 where %2").arg(updateTable_, where.join(QStringLiteral(" and "))),
           values, true);
}

} // namespace fw
