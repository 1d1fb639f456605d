#pragma once

#include "DbError.h"
#include "DeclaredPrecisions.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

namespace Firebird {
class IAttachment;
class ITransaction;
} // namespace Firebird

namespace fw {

// One attachment to a Firebird database. A location that is a plain file path
// opens the database in-process (embedded); "host:/path" or "host/port:/path"
// goes through a server.
//
// Outside an explicit transaction each statement runs in a transaction of its
// own, committed at once; reads share one read-only transaction, which costs
// the server nothing. Every transaction is read committed, record version,
// no wait.
class Connection : public QObject {
    Q_OBJECT
public:
    explicit Connection(const QString& name, QObject* parent = nullptr);
    ~Connection() override;

    QString name() const { return name_; }

    void setLocation(const QString& location) { location_ = location; }
    void setUser(const QString& user) { user_ = user; }
    void setPassword(const QString& password) { password_ = password; }
    void setCharset(const QString& charset) { charset_ = charset; }
    QString location() const { return location_; }
    QString user() const { return user_; }
    QString password() const { return password_; }
    QString charset() const { return charset_; }

    // Text between us and the server, in the connection's character set:
    // UTF-8 for UTF8, Windows-1252 otherwise (the code page of the shared
    // databases, whose columns may be WIN1252 or NONE). encodeText() refuses,
    // in words, a character the character set lacks.
    QByteArray encodeText(const QString& text) const;
    QString decodeText(const char* data, int size) const;
    // The character-set id of text this connection sends.
    unsigned charsetId() const;

    // Throws DbError with the driver's text when the database cannot be opened.
    void open();
    void close();
    bool connected() const;

    // An attachment the server ended (restarted, or ended by an administrator)
    // is found out when a statement fails with a lost connection; outside a
    // transaction, the statement's layer then attaches again (recoverFrom)
    // and repeats the statement once where repeating cannot write twice.
    // No request is sent ahead of each statement to find out. Datasets keep
    // the rows they hold; statements prepared on the old attachment see a new
    // generation and prepare again.
    //
    // Asks the server whether the attachment still answers (one round trip)
    // and attaches again if not: for a caller that must know before it goes on.
    void reattachIfLost();
    // Attaches again, without asking, when a failure already showed the
    // attachment lost; throws as a lost connection while the server is away.
    void reopenIfMarkedLost();
    // After a statement failed: when the failure is a lost connection and no
    // explicit transaction is open, lets go of the dead attachment and
    // attaches again. True when the statement may be tried again.
    bool recoverFrom(const DbError& failure);
    // Runs step; when it fails with a lost connection outside a transaction,
    // attaches again and runs it once more, unless *maybeStored says it got
    // as far as sending a commit (whose outcome is then unknown).
    template <class Step>
    auto onceMoreIfLost(Step step, const bool* maybeStored = nullptr) -> decltype(step()) {
        try {
            return step();
        } catch (const DbError& e) {
            if ((maybeStored && *maybeStored) || !recoverFrom(e))
                throw;
            return step();
        }
    }
    int generation() const { return generation_; }
    // The server's number for the current attachment (MON$ATTACHMENT_ID,
    // CURRENT_CONNECTION); 0 while not attached. Kept by whoever must later
    // ask whether an attachment that stopped answering is gone.
    std::int64_t attachmentId() const { return attachmentId_; }

    bool inTransaction() const;
    void startTransaction();
    void commit();
    void rollback();

    // For the statements of this layer.
    Firebird::IAttachment* attachment() const;
    Firebird::ITransaction* explicitTransaction() const;
    Firebird::ITransaction* readTransaction();
    // The declared digits of decimal columns, asked once per table for as
    // long as this connection lasts (an attachment made again keeps them).
    DeclaredPrecisions& declaredPrecisions() { return precisions_; }

    // Embedded use needs a lock directory the user can write; the system default
    // belongs to the server's own user. Called before every attachment.
    static void prepareEmbeddedEnvironment();

signals:
    // Emitted before a commit or rollback ends the explicit transaction, so
    // cursors opened inside it can read their remaining rows.
    void transactionEnding();
    void closing();

private:
    void endTransaction(bool commit);
    void dropLostAttachment();

    QString name_;
    QString location_;
    QString user_;
    QString password_;
    // The shared databases keep Windows-1252 text, in WIN1252 columns or in
    // columns of no character set (NONE) that the server cannot convert: so
    // the connection speaks Windows-1252 and the server converts nothing.
    QString charset_ = QStringLiteral("WIN1252");
    struct Handles;
    std::unique_ptr<Handles> h_;
    int generation_ = 0;
    bool lost_ = false; // ended by the server; attached again at the next use
    std::int64_t attachmentId_ = 0;
    DeclaredPrecisions precisions_;
};

} // namespace fw
