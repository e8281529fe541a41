// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/endsignals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>

#include "platform/devlog.h"

namespace platform {
namespace {

// The write end for the handler, the read end for the watcher.
int socketEnds[2] = {-1, -1};
// The handling each caught signal had before (index: the signal's number).
std::array<struct sigaction, NSIG> earlier{};

void onSignal(int signalNumber) {
    // Only async-signal-safe calls here; errno belongs to the code interrupted.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t n = ::write(socketEnds[0], &byte, 1);
    errno = savedErrno;
}

// Caught and dropped: unlike SIG_IGN, a program started from this one does not
// inherit it.
void dropSignal(int) {}

bool makeNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags != -1 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != -1 && ::fcntl(fd, F_SETFD, FD_CLOEXEC) != -1;
}

}  // namespace

EndSignals::EndSignals(std::initializer_list<int> caught, QObject* parent) : QObject(parent) {
    if (socketEnds[0] != -1) {
        qCDebug(logSettings) << "end signals are already caught by another watcher";
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, socketEnds) != 0 || !makeNonBlocking(socketEnds[0]) ||
        !makeNonBlocking(socketEnds[1])) {
        qCDebug(logSettings) << "no socket pair for the end signals:" << strerror(errno);
        for (int& fd : socketEnds)
            if (fd != -1) ::close(fd), fd = -1;
        return;
    }
    notifier_ = new QSocketNotifier(socketEnds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndSignals::readPending);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : caught) {
        if (s <= 0 || s >= NSIG) continue;
        if (::sigaction(s, &action, &earlier[s]) != 0) {
            qCDebug(logSettings) << "signal" << s << "not caught:" << strerror(errno);
            continue;
        }
        signals_ << s;
    }
    active_ = !signals_.isEmpty();
}

EndSignals::~EndSignals() {
    if (!notifier_) return;  // the socket pair is another watcher's, or none was made
    for (const int s : signals_) ::sigaction(s, &earlier[s], nullptr);
    delete notifier_;
    for (int& fd : socketEnds)
        if (fd != -1) ::close(fd), fd = -1;
}

void EndSignals::ignoreFurther() {
    struct sigaction drop {};
    drop.sa_handler = dropSignal;
    sigemptyset(&drop.sa_mask);
    drop.sa_flags = SA_RESTART;
    for (const int s : signals_) ::sigaction(s, &drop, nullptr);
    signals_.clear();  // not restored when the watcher goes
    // Signals already on their way are read and dropped with the watcher.
    if (notifier_) notifier_->setEnabled(false);
}

void EndSignals::readPending() {
    unsigned char bytes[16];
    ssize_t n;
    while ((n = ::read(socketEnds[1], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i) emit received(bytes[i]);
}

}  // namespace platform
