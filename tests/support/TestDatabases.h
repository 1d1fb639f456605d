#pragma once

#include "framework/db/Value.h"

#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace fw {
class Connection;
}

// Fresh embedded main and research databases for one test case: empty
// databases are built once per test executable from the DDL, then copied.
// VARNEL_TEST_CHARSET ("none", "win1252") picks how the main one keeps text.
class TestDatabases {
public:
    TestDatabases();

    QString mainPath() const;
    QString researchPath() const;
    QString dir() const { return dir_.path(); }

    // Runs one statement outside any transaction of the program's.
    static void exec(fw::Connection& connection, const QString& sql, const std::vector<fw::Value>& params = {});
    // The server clock pinned to a moment ("2010-03-04 09:05:07"), so stored dates are known.
    static void pinClock(fw::Connection& connection, const QString& moment);
    static fw::Value scalar(fw::Connection& connection, const QString& sql,
                            const std::vector<fw::Value>& params = {});

private:
    static QString templateDir();
    QTemporaryDir dir_;
};
