#pragma once

#include <QObject>

class QWidget;

namespace fw {

// Every window as it is shown fits the screen it opens on: a window that
// may be resized is made no larger than the screen's free area, a form of
// fixed arrangement larger than that area shows its controls in a scrolled
// area that follows the focus, and any window is moved inside it, so at a
// large scale (150 %, 200 %) on a small screen no title bar or button is out
// of reach.
class ScreenFit : public QObject {
    Q_OBJECT
public:
    static void install(QObject* application);
    static void fit(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    static void scrollControls(QWidget* window, const QSize& room);
};

} // namespace fw
