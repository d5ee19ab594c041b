// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ThreadSafeQueue.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace quokka {

// What the station lookup found for a callsign, to be shown in the station panel.
struct PhotoMessage {
    QString callsign{};
    QImage picture{};
    QString name{};
    // The rest of the station panel, found by the station lookup off the GUI thread.
    QImage flag{};      // the country flag; a null image clears the flag place
    QString dmrId{};    // dmrIdLabel
    QString fullName{}; // nameLabel
    QString street{};   // streetLabel
    // A picture that arrived from the network after its station was shown: it replaces the
    // picture only while the panel still shows `callsign`, and changes nothing else.
    bool pictureOnly = false;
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

    // Starts the pump (GUI thread).
    void start();
    void stop();

    // processQueue: one pump run; public so tests can drive it without waiting.
    void processQueue();

    std::size_t pending() const { return queue_.size(); }

private:
    ThreadSafeQueue<PhotoMessage> queue_;
    PhotoHandler photoHandler_;
    QTimer pump_;
};

} // namespace quokka
