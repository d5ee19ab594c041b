// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <array>
#include <cstdint>

namespace quokka {

// How late the thread's event loop answers: a short precise timer whose lateness is recorded, so a
// test, a benchmark or the soak can tell how long the window stopped answering. A stall shows as
// one late tick whatever its length, so the longest lateness is the longest stall.
class EventLoopProbe : public QObject {
    Q_OBJECT
public:
    explicit EventLoopProbe(QObject* parent = nullptr, int intervalMs = 5);

    void start();
    void stop();
    // Forgets what was recorded, e.g. after start-up, so a figure covers only what follows.
    void reset();

    qint64 ticks() const { return ticks_; }
    double longestStallMs() const { return double(longestNs_) / 1e6; }
    // The lateness below which the given share of ticks (0..1) stayed, to 0.1 ms up to 100 ms and
    // to 10 ms above.
    double latenessPercentileMs(double share) const;

private:
    void onTick();

    static constexpr int fineBuckets = 1000;   // 0.1 ms each, up to 100 ms
    static constexpr int coarseBuckets = 1000; // 10 ms each, up to 10 s
    int intervalMs_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastTickNs_ = 0;
    qint64 ticks_ = 0;
    qint64 longestNs_ = 0;
    std::array<std::uint32_t, fineBuckets> fine_{};
    std::array<std::uint32_t, coarseBuckets> coarse_{};
};

} // namespace quokka
