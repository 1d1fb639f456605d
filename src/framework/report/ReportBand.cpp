/*
 * Keeps a band's elements in order of adding and finds one by name.
 */
#include "ReportBand.h"

namespace fw {

ReportElement& ReportBand::add(const ReportElement& element) {
    elements_.push_back(element);
    return elements_.back();
}

// The first element with that name wins; null when none has it.
ReportElement* ReportBand::element(const QString& name) {
    for (ReportElement& e : elements_)
        if (e.name() == name)
            return &e;
    return nullptr;
}

} // namespace fw
