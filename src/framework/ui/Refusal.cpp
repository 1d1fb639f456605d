/*
 * Moves the focus to the box at fault when one is given, then throws UserError so the handler
 * stops.
 */
#include "Refusal.h"

#include "framework/db/DbError.h"
#include "UserError.h"

#include <QWidget>

namespace fw {

void refuse(QWidget* focus, const QString& message) {
    if (focus)
        focus->setFocus();
    throw UserError(message);
}

void refuse(QWidget* focus, const char* utf8Message) {
    refuse(focus, QString::fromUtf8(utf8Message));
}

} // namespace fw
