// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "utils/ThreadSafeQueue.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace quokka {

// What the station lookup found for a callsign, to be shown in the station panel.
struct PhotoMessage {
    QString callsign;
    QImage picture;
    QString name;
};

// Workers put messages for the window here; the pump on the GUI thread hands over one message per
// 100 ms tick, so a burst of lookups is shown at ten per second and never floods the event loop.
class UiQueue : public QObject {
    Q_OBJECT
public:
    using PhotoHandler = std::function<void(const PhotoMessage&)>;

    explicit UiQueue(QObject* parent = nullptr);

    // Thread-safe: callable from any worker.
    void post(PhotoMessage message) { queue_.push(std::move(message)); }

    void setPhotoHandler(PhotoHandler handler) { photoHandler_ = std::move(handler); }

    // init_queue: starts the pump (GUI thread).
    void start();
    void stop();

    // process_queue: one pump run; public so tests can drive it without waiting.
    void process_queue();

    std::size_t pending() const { return queue_.size(); }

private:
    ThreadSafeQueue<PhotoMessage> queue_;
    PhotoHandler photoHandler_;
    QTimer pump_;
};

} // namespace quokka
