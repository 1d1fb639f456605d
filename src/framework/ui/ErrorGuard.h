#pragma once

#include <functional>

class QWidget;

namespace fw {

// Runs a handler; a refusal or a database error raised inside it is shown in
// the error box and the rest of the handler is abandoned. Returns false then.
bool guarded(QWidget* parent, const std::function<void()>& handler);

} // namespace fw
