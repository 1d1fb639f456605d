#include "TerminationRequest.h"

#include <atomic>

namespace fw {

namespace {
// The exit status asked for; 0: none yet.
std::atomic<int> requested{0};
} // namespace

void TerminationRequest::post(int exitStatus) {
    int none = 0;
    requested.compare_exchange_strong(none, exitStatus);
}

bool TerminationRequest::pending() {
    return requested.load() != 0;
}

int TerminationRequest::exitStatus() {
    return requested.load();
}

void TerminationRequest::clear() {
    requested.store(0);
}

} // namespace fw
