// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessSignals.h"

#include <QCoreApplication>
#include <csignal>
#include <stdexcept>
#include <sys/signalfd.h>
#include <unistd.h>

namespace quokka::testnet {

// Blocks three signals and reads them as data from a signalfd, so that Qt's event loop calls
// onReadable, which emits restartRequested for SIGUSR1 and quits for the others. Throws if either
// system call fails.
ProcessSignals::ProcessSignals(QObject* parent) : QObject(parent)
{
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, SIGTERM);
    sigaddset(&mask, SIGUSR1);
    if (pthread_sigmask(SIG_BLOCK, &mask, nullptr) != 0)
        throw std::runtime_error("cannot block SIGINT, SIGTERM and SIGUSR1");
    fd_ = signalfd(-1, &mask, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd_ < 0)
        throw std::runtime_error("signalfd failed");
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &ProcessSignals::onReadable);
}

ProcessSignals::~ProcessSignals()
{
    // The notifier goes first, so it never watches a descriptor that is already closed.
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
}

void ProcessSignals::onReadable()
{
    signalfd_siginfo info{};
    bool quit = false;
    // Reads until nothing is pending. If SIGUSR1 and SIGTERM are both pending, the restart is
    // emitted inside the loop and the quit follows it.
    while (::read(fd_, &info, sizeof info) == ssize_t(sizeof info)) {
        if (info.ssi_signo == SIGUSR1) {
            emit restartRequested();
            continue;
        }
        lastSignal_ = int(info.ssi_signo);
        quit = true;
    }
    if (quit)
        QCoreApplication::quit();
}

} // namespace quokka::testnet
