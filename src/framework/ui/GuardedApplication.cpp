#include "GuardedApplication.h"

#include "ErrorGuard.h"

namespace fw {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    // The box waits until the event is over: the error may come from painting.
    guardedLater([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace fw
