#include "KeyPreview.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

namespace fw {

KeyPreview::KeyPreview(QWidget* form) : QObject(form), form_(form) {}

KeyPreview* KeyPreview::install(QWidget* form) {
    auto* preview = new KeyPreview(form);
    form->installEventFilter(preview);
    for (QWidget* w : form->findChildren<QWidget*>())
        w->installEventFilter(preview);
    return preview;
}

namespace {

bool acceptsTabFocus(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible();
}

} // namespace

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Shift+Enter is Enter too: a memo would otherwise take it as a line break.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return false;
    QWidget* focused = form_->focusWidget();
    if (!focused || watched != focused)
        return false;
    if (auto* button = qobject_cast<QAbstractButton*>(focused)) {
        button->click();
        return true;
    }
    // The next control in tab order that can take the focus, within this form.
    for (QWidget* next = focused->nextInFocusChain(); next && next != focused; next = next->nextInFocusChain()) {
        if (next != form_ && form_->isAncestorOf(next) && acceptsTabFocus(next)) {
            next->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}

} // namespace fw
