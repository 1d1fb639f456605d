#pragma once

#include <QValidator>

namespace fw {

// Turns letters into capitals as they are typed (users' names are kept in capitals).
class UpperCaseValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace fw
