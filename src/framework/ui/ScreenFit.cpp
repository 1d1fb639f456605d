#include "ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace fw {

void ScreenFit::install(QObject* application) {
    if (!application->findChild<ScreenFit*>(QString(), Qt::FindDirectChildrenOnly))
        application->installEventFilter(new ScreenFit(application));
}

void ScreenFit::fit(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen || window->isMaximized() || window->isFullScreen())
        return;
    const QRect area = screen->availableGeometry();
    // The frame the window manager adds; before the window is first shown
    // it is not known yet, and a title bar and borders are allowed for.
    QSize frame = window->frameGeometry().size() - window->geometry().size();
    if (frame.isEmpty() || frame.height() < 8) {
        const int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
        const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
        frame = QSize(2 * border, title + 2 * border);
    }
    const QSize room = area.size() - frame;
    if (window->width() > room.width() || window->height() > room.height()) {
        const QSize fits(std::max(window->minimumWidth(), std::min(window->width(), room.width())),
                         std::max(window->minimumHeight(), std::min(window->height(), room.height())));
        window->resize(fits);
    }
    QRect at = window->frameGeometry();
    at.moveLeft(std::clamp(at.left(), area.left(), std::max(area.left(), area.right() - at.width() + 1)));
    at.moveTop(std::clamp(at.top(), area.top(), std::max(area.top(), area.bottom() - at.height() + 1)));
    if (at.topLeft() != window->frameGeometry().topLeft())
        window->move(at.topLeft());
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            fit(w);
    }
    return false;
}

} // namespace fw
