#pragma once

// Internal to the database layer: the pieces of Firebird's client interface
// that Connection and Statement share. Nothing outside framework/db includes it.

#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>
#include <vector>

namespace fw::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();

// A status vector that turns a failed call into a DbError with the server's text.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &wrapper_; }
    Firebird::CheckStatusWrapper* get() { return &wrapper_; }
    // Throws DbError when the last call failed; clears the vector either way.
    void check();
    bool failed() const;

private:
    Firebird::IStatus* status_;
    Firebird::CheckStatusWrapper wrapper_;
};

enum class TxKind { ReadOnly, ReadWrite };
// Read committed, record version, no wait: an update that meets another
// station's lock fails at once instead of hanging the window.
Firebird::ITransaction* startTransaction(Firebird::IAttachment* att, TxKind kind);

// Releases an interface pointer, ignoring null.
template <typename T> void release(T*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}

} // namespace fw::fb
