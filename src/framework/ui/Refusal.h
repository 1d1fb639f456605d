#pragma once

#include <QString>

class QWidget;

namespace fw {

// Refuses what the user asked, in words: the focus goes to the box to mend
// (when there is one) and the handler is abandoned; its guard shows the text.
[[noreturn]] void refuse(QWidget* focus, const QString& message);
[[noreturn]] void refuse(QWidget* focus, const char* utf8Message);

} // namespace fw
