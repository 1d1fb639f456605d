/*
 * Prints the realtime clock, in nanoseconds, on the first paint of a watched window and ends the
 * process at once.
 */
#include "FirstPaint.h"

#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <unistd.h>

bool FirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched->inherits(windowClass_)) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("SHOWN\t%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        // _exit skips Qt's shutdown and destructors, so teardown never counts in the measured
        // start-up.
        _exit(0);
    }
    return false;
}
