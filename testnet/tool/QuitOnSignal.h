// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>

namespace quokka::testnet {

// Quits the application's event loop on SIGINT or SIGTERM. Create it before any thread starts:
// it blocks both signals for the whole process and takes them from a signalfd instead, so no
// handler runs in an arbitrary thread.
class QuitOnSignal : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

    int lastSignal() const { return lastSignal_; }

private:
    void onReadable();

    int fd_ = -1;
    int lastSignal_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace quokka::testnet
