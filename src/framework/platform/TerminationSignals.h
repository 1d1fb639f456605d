#pragma once

#include <QObject>

class QSocketNotifier;

namespace fw {

// Turns the requests to end the program (TERM, INT, HUP on Unix) into a Qt
// signal delivered by the event loop, so the program can close its windows
// and its databases in order instead of dying where it stands.
//
// The embedded database engine installs handlers of its own for some of these
// signals; to keep them from ever reaching those, block() must run in main()
// before any thread exists (so every thread inherits the mask). Elsewhere
// both calls do nothing and the platform's default behaviour stays.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Blocks the signals in the calling thread and in the threads it starts
    // (Qt unblocks them again in the programs it starts). A signal the
    // program was started with ignored stays ignored.
    static void block();

    // Starts listening to the signals block() held back; needs the application
    // object. Those that arrived since block() are delivered as soon as the
    // event loop runs.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    // The exit status the program conventionally ends with for this request
    // (128 plus the signal's number).
    void requested(int exitStatus);

private:
    void readPending();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace fw
