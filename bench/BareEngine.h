#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// The floor the benchmark measures against: one statement through Firebird's
// own client interface, nothing of the program's in between. It attaches on
// its own, prepares once and reads in a read-only read-committed
// transaction, as the program's lists do.
class BareEngine {
public:
    enum class Blobs { None, First, Last, All };

    BareEngine(const QString& location, const QString& user, const QString& password, const QString& charset);
    ~BareEngine();
    BareEngine(const BareEngine&) = delete;
    BareEngine& operator=(const BareEngine&) = delete;

    void prepare(const QString& sql);
    // Opens the cursor with whole-number and text parameters, reads up to
    // maxRows rows (all when negative) and the blob column's contents of the
    // rows the mode names; gives the rows read.
    int read(const std::vector<QVariant>& params, int maxRows, const QString& blobColumn, Blobs blobs);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
