#pragma once

#include "Param.h"
#include "Statement.h"

#include <vector>

namespace fw {

class Connection;

// An executable stored procedure: input values in order, output parameters by name.
class StoredProc {
public:
    StoredProc(Connection& connection, const QString& procedureName);

    void execProc();
    void close();
    const Param& param(const QString& name) const; // an output parameter after execProc()

private:
    QString procedureName_;
    Statement statement_;
    std::vector<Value> inputs_;
    std::vector<Param> outputs_;
};

} // namespace fw
