#pragma once

#include <QObject>
#include <QString>

// Watches the whole application for the first paint of the top-level window
// of the given class; then prints the wall clock (nanoseconds since the
// epoch) and ends the process at once. The benchmark's parent subtracts the
// moment it started the process: start-up until the window is drawn.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const char* windowClass) : windowClass_(windowClass) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const char* windowClass_;
};
