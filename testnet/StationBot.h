// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "testnet/BotConfig.h"
#include "testnet/VoiceSource.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>
#include <atomic>
#include <chrono>
#include <memory>

namespace quokka::testnet {

// A talking station: logs in to its master like a client, answers PINGs with PONGs in its room,
// and now and then talks: a fresh session id per transmission, one voice frame per 20 ms on a
// steady clock, and an end frame. Lives on the network thread.
class StationBot : public QObject {
    Q_OBJECT
public:
    StationBot(BotConfig config, std::unique_ptr<VoiceSource> voice, const QHostAddress& master, quint16 masterPort,
               QObject* parent = nullptr);

    bool start(QString* error);
    const BotConfig& config() const { return config_; }

    // Starts a transmission now unless one is under way or the bot is not logged in.
    bool talk(std::chrono::milliseconds duration);
    // LOGIN again from the same socket, e.g. after its master restarted and forgot it.
    void logIn();

    // Readable from any thread.
    bool loggedIn() const { return loggedIn_.load(); }
    int transmissionsCompleted() const { return completed_.load(); }

private:
    void readDatagrams();
    void onAccepted();
    void sendFramesDue();
    void finishTransmission();
    void send(const QByteArray& datagram);

    BotConfig config_;
    std::unique_ptr<VoiceSource> voice_;
    QHostAddress master_;
    quint16 masterPort_;
    QUdpSocket socket_;
    QTimer scheduleTimer_;
    QTimer frameTimer_;
    std::atomic<bool> loggedIn_{false};
    std::atomic<int> completed_{0};

    // The transmission under way.
    bool talking_ = false;
    quint8 session_ = 0;
    quint16 sequence_ = 0;
    int framesSent_ = 0;
    int framesTotal_ = 0;
    std::chrono::steady_clock::time_point started_;
};

} // namespace quokka::testnet
