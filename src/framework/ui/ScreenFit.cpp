#include "ScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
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
    if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
        scrollControls(window, room);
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

void ScreenFit::scrollControls(QWidget* window, const QSize& room) {
    // Only a form whose controls stand at places of their own; one laid out
    // by a layout shrinks with its window instead.
    if (window->layout() || window->findChild<QScrollArea*>(QStringLiteral("ScreenFitArea"), Qt::FindDirectChildrenOnly))
        return;
    const QSize whole = window->minimumSize().expandedTo(window->size());
    auto* content = new QWidget;
    content->setFixedSize(whole);
    // The controls keep their places, their order in the focus chain (the
    // window stays the same) and whether they were shown.
    for (QObject* child : window->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow())
            continue;
        const bool shown = !w->isHidden();
        const QRect at = w->geometry();
        w->setParent(content);
        w->setGeometry(at);
        w->setVisible(shown);
    }
    auto* scrolled = new QScrollArea(window);
    scrolled->setObjectName(QStringLiteral("ScreenFitArea"));
    scrolled->setFrameShape(QFrame::NoFrame);
    scrolled->setWidget(content);
    const QSize fits(std::min(whole.width(), room.width()), std::min(whole.height(), room.height()));
    window->setFixedSize(fits);
    scrolled->setGeometry(0, 0, fits.width(), fits.height());
    scrolled->show();
    // What takes the focus comes into view, so the keyboard reaches it all.
    // (The connection ends with the area.)
    QObject::connect(qApp, &QApplication::focusChanged, scrolled, [scrolled, content](QWidget*, QWidget* now) {
        if (now && content->isAncestorOf(now))
            scrolled->ensureWidgetVisible(now);
    });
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
