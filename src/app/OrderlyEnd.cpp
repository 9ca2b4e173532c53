/*
 * Turns a signal into a call on the event loop through a socket pair: the handler writes to one
 * end and a notifier watches the other. HoldSignals comes first; Install needs the application
 * object to exist, since that owns the notifier. Once the pair is made, a further Install changes
 * nothing.
 */
#include "OrderlyEnd.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace OrderlyEnd {

namespace {

int signalSocket[2] = {-1, -1};

sigset_t endingSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&held, signal);
    return held;
}

// Limited to write, which is async-signal-safe; Qt calls and memory allocation are not.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSocket[0], &byte, 1);
}

}  // namespace

void HoldSignals() {
    const sigset_t held = endingSignals();
    pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

void Install(std::function<void()> end) {
    if (signalSocket[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSocket) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, end = std::move(end)] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(signalSocket[1], &byte, 1);
        notifier->setEnabled(false);  // one orderly end; a second signal finds the close under way
        end();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
    // Unblocked last, with the handlers in place: a held signal then arrives, and its byte waits
    // in the socket until the event loop runs.
    const sigset_t held = endingSignals();
    pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
}

}  // namespace OrderlyEnd
