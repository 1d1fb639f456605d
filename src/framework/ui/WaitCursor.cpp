/*
 * Pushes a wait cursor on construction and pops it on destruction, so nested instances stack.
 */
#include "WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace fw {

WaitCursor::WaitCursor() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor() {
    QGuiApplication::restoreOverrideCursor();
}

} // namespace fw
