// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace quokka::testnet {

// Quits the application's event loop on SIGINT or SIGTERM, and asks for the masters to restart on
// SIGUSR1 (a long run's way to make clients find their master again). Create it before any thread
// starts: it blocks the signals for the whole process and takes them from a signalfd instead, so
// no handler runs in an arbitrary thread.
class ProcessSignals : public QObject {
    Q_OBJECT
public:
    explicit ProcessSignals(QObject* parent = nullptr);
    ~ProcessSignals() override;

    int lastSignal() const { return lastSignal_; }

signals:
    void restartRequested();

private:
    void onReadable();

    int fd_ = -1;
    int lastSignal_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace quokka::testnet
