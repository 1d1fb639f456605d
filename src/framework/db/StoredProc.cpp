/*
 * Runs a named stored procedure through one Statement and keeps its single output row as Param
 * objects named after the result columns; param() finds nothing until execProc() has run, and each
 * run replaces the outputs of the one before.
 */
#include "StoredProc.h"

#include "DbError.h"

#include <QStringList>

namespace fw {

StoredProc::StoredProc(Connection& connection, const QString& procedureName)
    : procedureName_(procedureName), statement_(connection) {}

void StoredProc::execProc() {
    // Clears the previous run's outputs first, so they never pile up across calls.
    close();
    QString sql = QStringLiteral("execute procedure %1").arg(procedureName_);
    if (!inputs_.empty()) {
        QStringList marks;
        for (size_t i = 0; i < inputs_.size(); ++i)
            marks << QStringLiteral("?");
        // With three inputs the text becomes "execute procedure NAME (?, ?, ?)"; prepare() skips
        // the work when that text is already prepared.
        sql += QStringLiteral(" (%1)").arg(marks.join(QStringLiteral(", ")));
    }
    statement_.prepare(sql);
    std::vector<Value> row;
    statement_.execute(inputs_, &row);
    for (size_t i = 0; i < row.size(); ++i) {
        Param p(statement_.columns()[i].name);
        p.setValue(row[i]);
        outputs_.push_back(p);
    }
}

void StoredProc::close() {
    outputs_.clear();
}

const Param& StoredProc::param(const QString& name) const {
    for (const Param& p : outputs_)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    throw DbError(QStringLiteral("%1: Parameter '%2' not found").arg(procedureName_, name));
}

} // namespace fw
