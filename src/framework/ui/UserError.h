#pragma once

#include <QString>
#include <stdexcept>

namespace fw {

// A refusal raised by a handler, in the system's own words: its text is
// shown in the error box and the handler is abandoned, like a database error.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

} // namespace fw
