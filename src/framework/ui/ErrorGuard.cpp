#include "ErrorGuard.h"

#include "Dialogs.h"
#include "framework/db/DbError.h"
#include "UserError.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace fw {

namespace {

// The server's words, and for a lost connection what the user can do about it.
QString textOf(const DbError& e) {
    if (!e.isConnectionLost())
        return e.message();
    // The connection attaches again by itself at the next statement, and a
    // save is never stored twice: closing the window would only lose typing.
    return QStringLiteral("A conexão com o banco de dados foi perdida. O que está na tela continua nela: quando a "
                          "conexão voltar, repita a ação, que reconecta sozinha (um projeto em edição é gravado uma vez "
                          "só ao pressionar Gravar de novo).\n\n") +
           e.message();
}

} // namespace

QString currentErrorText() {
    try {
        throw;
    } catch (const UserError& e) {
        return e.message();
    } catch (const DbError& e) {
        return textOf(e);
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
}

bool guarded(QWidget* parent, const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception&) {
        // A wait cursor the handler set went with it (WaitCursor).
        Dialogs::error(parent, currentErrorText());
    }
    return false;
}

void onClick(QWidget* owner, QAbstractButton* button, std::function<void()> handler) {
    connectGuarded(owner, button, &QAbstractButton::clicked, std::move(handler));
}

void onTriggered(QWidget* owner, QAction* action, std::function<void()> handler) {
    connectGuarded(owner, action, &QAction::triggered, std::move(handler));
}

void reportLater(const QString& text) {
    static QStringList pending;
    if (pending.contains(text))
        return;
    pending << text;
    QTimer::singleShot(0, qApp, [text] {
        Dialogs::error(QApplication::activeWindow(), text);
        pending.removeOne(text);
    });
}

bool guardedLater(const std::function<void()>& call) {
    try {
        call();
        return true;
    } catch (const std::exception&) {
        reportLater(currentErrorText());
    }
    return false;
}

} // namespace fw
