#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QAction;
class QString;

namespace fw {

// Runs a handler; a refusal or a database error raised inside it is shown in
// the error box and the rest of the handler is abandoned. Returns false then.
bool guarded(QWidget* parent, const std::function<void()>& handler);

// Runs a handler each time the signal comes, guarded as above. A plain
// function rather than a member pointer: GCC 12's -fsanitize=vptr misreads a
// member-pointer call made inside a lambda.
template <typename Sender, typename Signal>
void connectGuarded(QWidget* owner, Sender* sender, Signal signal, std::function<void()> handler) {
    QObject::connect(sender, signal, owner, [owner, handler = std::move(handler)] { guarded(owner, handler); });
}

// The usual cases: a button's click, a menu action's trigger.
void onClick(QWidget* owner, QAbstractButton* button, std::function<void()> handler);
void onTriggered(QWidget* owner, QAction* action, std::function<void()> handler);

// For code Qt calls while it paints, lays out or scrolls (models, grids,
// controls following a dataset): runs the call and, when it throws, shows the
// error box once the event at hand is over, instead of letting the exception
// into Qt. Returns false then, and the caller shows what it has.
bool guardedLater(const std::function<void()>& call);

// Shows the text in the error box once the event at hand is over; the same
// text pending already is not shown twice.
void reportLater(const QString& text);

// Inside a catch block for std::exception: the text the error box shows for
// the exception being handled (for a lost connection, what to do about it too).
QString currentErrorText();

} // namespace fw
