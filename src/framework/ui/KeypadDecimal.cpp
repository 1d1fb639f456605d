/*
 * Rewrites a keypad decimal key press as a new key press carrying the locale's decimal point, with
 * the keypad flag cleared and other modifiers kept.
 */
#include "KeypadDecimal.h"

#include <QLocale>

namespace fw {

std::unique_ptr<QKeyEvent> keypadDecimalAsLocale(const QKeyEvent& event) {
    const bool keypadPoint = (event.modifiers() & Qt::KeypadModifier) &&
                             (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma);
    if (!keypadPoint)
        return nullptr;
    const QString point = QLocale().decimalPoint();
    // In pt_BR the point is ",", so a keypad Key_Period becomes Key_Comma with text ",".
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, point == QLatin1String(",") ? Qt::Key_Comma : Qt::Key_Period,
                                       event.modifiers() & ~Qt::KeypadModifier, point);
}

} // namespace fw
