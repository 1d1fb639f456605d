/*
 * Turns a plain F1 press anywhere in the application into opening the manual. setTopic stores a
 * keyword as a dynamic property on a window, and topicOf walks up from the widget that got the key
 * to its window to find that keyword. eventFilter then hands the window, the configured help file
 * and the keyword to Help::show.
 */
#include "HelpKey.h"

#include "Help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace fw {

namespace {
const char* const kTopic = "varnelAjuda";
}

HelpKey::HelpKey(QObject* owner, std::function<QString()> helpFile) : QObject(owner), helpFile_(std::move(helpFile)) {}

void HelpKey::install(QObject* owner, std::function<QString()> helpFile) {
    // The filter is parented to owner, so it stops watching once owner is destroyed.
    qApp->installEventFilter(new HelpKey(owner, std::move(helpFile)));
}

void HelpKey::setTopic(QWidget* window, const QString& keyword) {
    window->setProperty(kTopic, keyword);
}

QVariant HelpKey::topicOf(QWidget* widget) {
    // Up to the widget's own window only: a dialog over the main window
    // does not take the main window's topic.
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QVariant topic = w->property(kTopic);
        if (topic.isValid())
            return topic;
    }
    return QVariant();
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event) {
    // Shift+F1, Ctrl+F1 and the like pass through; only an unmodified F1 is taken.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
        static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    const QVariant topic = topicOf(widget);
    // With no topic the key goes on to the widget, so a window that handles F1 itself keeps it.
    if (!topic.isValid())
        return false;
    // helpFile_ is asked at each press, so a changed setting takes effect without installing
    // again.
    Help::show(widget->window(), helpFile_ ? helpFile_() : QString(), topic.toString());
    return true;
}

} // namespace fw
