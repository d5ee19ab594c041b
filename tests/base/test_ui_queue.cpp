// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/UiQueue.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <thread>

using namespace quokka;

// Three messages posted from a worker thread reach the photo handler one per processQueue call, in
// posting order, and a further call delivers nothing.
TEST(UiQueue, HandsOverOneMessagePerRunInOrder)
{
    UiQueue queue;
    QStringList shown;
    queue.setPhotoHandler([&](const PhotoMessage& message) { shown << message.callsign; });
    // Posted from another thread, as the station lookup does.
    std::thread worker([&] {
        for (const char* call : {"LU1AAA", "LU2BBB", "LU3CCC"})
            queue.post({.callsign = QString::fromLatin1(call)});
    });
    // Joining first puts all three posts in the queue before the first run, so the counts don't
    // depend on thread timing.
    worker.join();
    for (int run = 1; run <= 3; ++run) {
        queue.processQueue();
        EXPECT_EQ(shown.size(), run);
    }
    queue.processQueue();
    EXPECT_EQ(shown, (QStringList{"LU1AAA", "LU2BBB", "LU3CCC"}));
}
