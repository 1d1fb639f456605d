/*
 * Upper-cases the whole input in place on every edit and never rejects it.
 */
#include "UpperCaseValidator.h"

namespace fw {

QValidator::State UpperCaseValidator::validate(QString& input, int&) const {
    input = input.toUpper();
    return Acceptable;
}

} // namespace fw
