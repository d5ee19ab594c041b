// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuitOnSignal.h"

#include <QCoreApplication>
#include <csignal>
#include <stdexcept>
#include <sys/signalfd.h>
#include <unistd.h>

namespace quokka::testnet {

// Blocks SIGINT and SIGTERM, reads them as data from a signalfd and lets Qt's event loop call
// onReadable, which notes the signal and quits. Throws if either system call fails.
QuitOnSignal::QuitOnSignal(QObject* parent) : QObject(parent)
{
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, SIGTERM);
    if (pthread_sigmask(SIG_BLOCK, &mask, nullptr) != 0)
        throw std::runtime_error("cannot block SIGINT and SIGTERM");
    fd_ = signalfd(-1, &mask, SFD_CLOEXEC | SFD_NONBLOCK);
    if (fd_ < 0)
        throw std::runtime_error("signalfd failed");
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &QuitOnSignal::onReadable);
}

QuitOnSignal::~QuitOnSignal()
{
    // Stops watching before the descriptor is closed.
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
}

void QuitOnSignal::onReadable()
{
    signalfd_siginfo info{};
    // Empties the queue, because a signal left unread would wake the notifier again. With two
    // pending, the one read last stays in lastSignal_.
    while (::read(fd_, &info, sizeof info) == ssize_t(sizeof info))
        lastSignal_ = int(info.ssi_signo);
    QCoreApplication::quit();
}

} // namespace quokka::testnet
