#include "Startup.h"
#include "framework/platform/TerminationSignals.h"
#include "framework/ui/GuardedApplication.h"

int main(int argc, char** argv) {
    // Before any thread exists, Qt's or the database engine's, so that all of
    // them inherit the mask and the requests to end reach only our watcher.
    fw::TerminationSignals::block();
    // The default handler: an error a handler let through is said, and the program goes on.
    fw::GuardedApplication app(argc, argv);
    return executaVarnel(app);
}
