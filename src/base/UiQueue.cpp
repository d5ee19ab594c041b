// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/UiQueue.h"

namespace quokka {

// Connects a repeating timer to processQueue(), which takes at most one message per run and drops
// it when no photo handler is set.
UiQueue::UiQueue(QObject* parent) : QObject(parent)
{
    pump_.setInterval(100);
    connect(&pump_, &QTimer::timeout, this, &UiQueue::processQueue);
}

void UiQueue::start()
{
    pump_.start();
}

void UiQueue::stop()
{
    pump_.stop();
}

void UiQueue::processQueue()
{
    std::optional<PhotoMessage> message = queue_.tryPop();
    if (message && photoHandler_)
        photoHandler_(*message);
}

} // namespace quokka
