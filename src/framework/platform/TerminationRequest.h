#pragma once

namespace fw {

// Whether the program has been asked to end, for work that runs too long
// between returns to the event loop to be unwound by it: such work asks
// between its steps and stops at the next point where stopping leaves
// nothing half done. Whoever receives the request (the application, from
// TerminationSignals) posts it here; nothing here depends on the platform.
class TerminationRequest {
public:
    // Notes a request and the exit status it asks for; the first one stays.
    static void post(int exitStatus);
    static bool pending();
    // The exit status asked for; 0 while no request came.
    static int exitStatus();
    // Forgets the request, for a run that starts afresh in the same process.
    static void clear();
};

} // namespace fw
