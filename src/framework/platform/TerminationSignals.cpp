#include "TerminationSignals.h"

#include <QSocketNotifier>
#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>
#endif

namespace fw {

#ifdef Q_OS_LINUX

namespace {

// The requests to watch: TERM, INT and HUP, less those the program was
// started with ignored (as nohup does with HUP), which stay ignored.
sigset_t requestSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signo : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current;
        if (sigaction(signo, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            sigaddset(&set, signo);
    }
    return set;
}

// Those of them block() held back in this thread: only a blocked signal
// waits to be read.
sigset_t blockedRequests() {
    sigset_t blocked;
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    sigset_t set;
    sigemptyset(&set);
    for (int signo : {SIGTERM, SIGINT, SIGHUP})
        if (sigismember(&blocked, signo) == 1)
            sigaddset(&set, signo);
    return set;
}

} // namespace

void TerminationSignals::block() {
    const sigset_t set = requestSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    const sigset_t set = blockedRequests();
    if (sigisemptyset(&set))
        return;
    fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0) {
        qWarning("signalfd: %s", qPrintable(qt_error_string(errno)));
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
}

TerminationSignals::~TerminationSignals() {
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}

void TerminationSignals::readPending() {
    signalfd_siginfo info;
    while (::read(fd_, &info, sizeof info) == ssize_t(sizeof info))
        emit requested(128 + int(info.ssi_signo));
}

#else

void TerminationSignals::block() {}

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::readPending() {}

#endif

} // namespace fw
