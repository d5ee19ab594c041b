// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quokka::test {

// Creates the one QApplication of a test program on first use (widgets need it; offscreen platform).
void ensureApplication();

// Runs the event loop until `done` holds or `timeoutMs` passes; returns `done()`.
template <typename Predicate>
bool waitFor(Predicate done, int timeoutMs = 5000);

void processEventsFor(int milliseconds);

} // namespace quokka::test

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

template <typename Predicate>
bool quokka::test::waitFor(Predicate done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}
