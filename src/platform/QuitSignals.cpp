/*
 * Turns SIGINT and SIGTERM into a call on the event-loop thread. The signal handler writes one
 * byte into one end of a socket pair. A socket notifier on the other end drains the pair and runs
 * the stored procedure.
 */
#include "platform/QuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace cpq {
namespace {

int signalPipe[2] = {-1, -1};

extern "C" void onQuitSignal(int sig)
{
    const char b = static_cast<char>(sig);
    // Only an async-signal-safe write here; the loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &b, 1);
}

} // namespace

bool RouteQuitSignals(std::function<void()> onQuit)
{
    // Static, so that the notifier's capture-free lambda always reaches the latest procedure; each
    // call replaces it, while the pair and notifier are made only once.
    static std::function<void()> handler;
    handler = std::move(onQuit);
    if (signalPipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
            return false;
        auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            char b[16];
            // The non-blocking read stops once the pair is empty, so several signals in a row run
            // the procedure once.
            while (::read(signalPipe[1], b, sizeof b) > 0) {
            }
            if (handler)
                handler();
        });
    }
    struct sigaction sa {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &sa, nullptr) == 0 && ::sigaction(SIGTERM, &sa, nullptr) == 0;
}

} // namespace cpq
