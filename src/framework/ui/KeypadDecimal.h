#pragma once

#include <QKeyEvent>
#include <memory>

namespace fw {

// The numeric keypad's decimal key as the locale's decimal point ("," in
// pt_BR), whatever the keyboard layout sends: the key event an amount box
// should take instead; null for any other key.
std::unique_ptr<QKeyEvent> keypadDecimalAsLocale(const QKeyEvent& event);

} // namespace fw
