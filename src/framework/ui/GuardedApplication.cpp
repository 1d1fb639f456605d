#include "GuardedApplication.h"

#include "ErrorGuard.h"

namespace fw {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    // Every event passes here: no wrapper is built around it. The box waits
    // until the event is over, since the error may come from painting.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception&) {
        reportLater(currentErrorText());
        return false;
    }
}

} // namespace fw
