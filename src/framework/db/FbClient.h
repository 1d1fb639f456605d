#pragma once

// Internal to the database layer: the pieces of Firebird's client interface
// that Connection and Statement share. Nothing outside framework/db includes it.

#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>
#include <type_traits>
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


// Owns one interface pointer (attachment, transaction, statement, cursor,
// blob, metadata, builder) and lets go of it when it goes, so no handle leaks
// when a check throws. A call that ends the interface itself on success
// (commit, rollback, detach, close, free, cancel) is followed by forget().
template <typename T> class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : p_(p) {}
    ~Ref() { reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& o) noexcept : p_(o.forget()) {}
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o)
            reset(o.forget());
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // The interface ended itself: nothing is left to let go of.
    T* forget() {
        T* p = p_;
        p_ = nullptr;
        return p;
    }
    void reset(T* p = nullptr) {
        if (p_) {
            if constexpr (std::is_base_of_v<Firebird::IDisposable, T>)
                p_->dispose();
            else
                p_->release();
        }
        p_ = p;
    }

private:
    T* p_ = nullptr;
};

// Ends an interface with a call that releases it on success (commit, close,
// detach...); after a failure (a lost server) it is let go of all the same.
// Gives the failure's status, checked or not as the caller wants.
template <typename T, typename Call> void end(Ref<T>& ref, Call&& call, Status& st) {
    if (!ref)
        return;
    call(ref.get(), st.get());
    if (st.failed())
        ref.reset();
    else
        ref.forget();
}

enum class TxKind { ReadOnly, ReadWrite };
// Read committed, record version, no wait: an update that meets another
// station's lock fails at once instead of hanging the window.
Ref<Firebird::ITransaction> startTransaction(Firebird::IAttachment* att, TxKind kind);

} // namespace fw::fb
