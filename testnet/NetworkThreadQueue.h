// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

namespace quokka::testnet {

// Runs work on the network thread for callers on other threads and waits for it. Tasks and their
// results pass through a std::mutex rather than through Qt's queued call, so that ThreadSanitizer
// sees the hand-over (the Qt libraries are not instrumented); the queued call only wakes the thread.
class NetworkThreadQueue : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Runs the task on this object's thread (at once when called there) and rethrows what it threw.
    void runBlocking(const std::function<void()>& task);

private:
    Q_INVOKABLE void drain();

    struct Task {
        const std::function<void()>* run = nullptr;
        bool done = false;
        std::exception_ptr error;
    };

    std::mutex mutex_;
    std::condition_variable finished_;
    std::deque<Task*> tasks_;
};

} // namespace quokka::testnet
