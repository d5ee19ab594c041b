// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TerminationSignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>
#endif

namespace quokka {

// On Linux, blocks SIGINT and SIGTERM, opens a signalfd for them and has a socket notifier call
// onReadable(), which emits received() for each one read. On other platforms the object does
// nothing.
TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
#ifdef Q_OS_LINUX
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, SIGTERM);
    // Blocking comes first, since a signal left unblocked would take its default action instead of
    // waiting in the descriptor.
    if (pthread_sigmask(SIG_BLOCK, &mask, nullptr) != 0)
        return;
    fd_ = signalfd(-1, &mask, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd_ < 0) {
        // Without the descriptor the signals would be lost; give them back their default action.
        pthread_sigmask(SIG_UNBLOCK, &mask, nullptr);
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::onReadable);
#endif
}

TerminationSignals::~TerminationSignals()
{
    // The notifier must go before the descriptor it watches is closed.
    notifier_.reset();
#ifdef Q_OS_LINUX
    if (fd_ >= 0)
        ::close(fd_);
#endif
}

void TerminationSignals::onReadable()
{
#ifdef Q_OS_LINUX
    signalfd_siginfo info{};
    // The descriptor is non-blocking, so read() fails once no signal is waiting and the loop ends.
    while (::read(fd_, &info, sizeof info) == ssize_t(sizeof info))
        emit received(int(info.ssi_signo));
#endif
}

} // namespace quokka
