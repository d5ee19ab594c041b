// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace quokka {

// SIGINT and SIGTERM (Ctrl+C in a terminal, a session logging out) as a Qt signal on the GUI thread,
// so the client closes as its close box does: LOGOUT sent, threads joined. Create it before any
// thread starts: it blocks both signals for the whole process and reads them from a signalfd.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received(int signal);

private:
    void onReadable();

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace quokka
