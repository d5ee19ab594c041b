// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/ImpairmentModel.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <optional>

namespace quokka::testnet {

// One direction of a master's link on the network thread: each datagram's delivery waits in a
// time-ordered queue for the release its ImpairmentModel drew, drained by one precise timer, so
// nothing ever blocks the thread. Without impairment a delivery runs at once.
class ImpairedLink : public QObject {
    Q_OBJECT
public:
    explicit ImpairedLink(QObject* parent = nullptr);

    // Replaces the model and restarts its clock (stalls count from here); what waits keeps its time.
    void setImpairment(const ImpairmentSettings& settings, quint64 seed);

    void pass(std::function<void()> deliver);

private:
    using Clock = std::chrono::steady_clock;

    void releaseDue();
    void armTimer();

    std::optional<ImpairmentModel> model_;
    Clock::time_point started_;
    // Equal times keep the order they were queued in.
    std::multimap<Clock::time_point, std::function<void()>> waiting_;
    QTimer timer_;
};

} // namespace quokka::testnet
