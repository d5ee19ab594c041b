// SPDX-License-Identifier: GPL-3.0-or-later
#include "testnet/NetworkThreadQueue.h"

#include <QThread>

namespace quokka::testnet {

// Hands a caller's function to the thread that owns the object and blocks the caller until it has
// run. The queue holds pointers to entries on the callers' stacks; drain runs them in order,
// outside the lock, and hands back completion and any exception under the mutex.
void NetworkThreadQueue::runBlocking(const std::function<void()>& task)
{
    // Waiting here would block the very thread that has to run drain.
    if (QThread::currentThread() == thread()) {
        task();
        return;
    }
    Task entry;
    entry.run = &task;
    std::unique_lock lock(mutex_);
    tasks_.push_back(&entry);
    lock.unlock();
    QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
    lock.lock();
    finished_.wait(lock, [&] { return entry.done; });
    if (entry.error)
        std::rethrow_exception(entry.error);
}

void NetworkThreadQueue::drain()
{
    for (;;) {
        std::unique_lock lock(mutex_);
        if (tasks_.empty())
            return;
        Task* task = tasks_.front();
        tasks_.pop_front();
        lock.unlock();
        std::exception_ptr error;
        try {
            (*task->run)();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        task->error = error;
        task->done = true;
        // Notified under the lock, because the entry may leave the waiter's stack once the lock is
        // free.
        finished_.notify_all();
    }
}

} // namespace quokka::testnet
