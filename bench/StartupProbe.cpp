// The program's own start-up, as its executable runs it, ending the moment
// the sign-in window is first drawn (see FirstPaint).

#include "FirstPaint.h"

#include "app/Startup.h"
#include "framework/platform/TerminationSignals.h"
#include "framework/ui/GuardedApplication.h"

int main(int argc, char** argv) {
    fw::TerminationSignals::block();
    fw::GuardedApplication app(argc, argv);
    FirstPaint watcher("TFrmAcess");
    app.installEventFilter(&watcher);
    return executaVarnel(app);
}
