// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "aprs/AprsTimings.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <vector>

namespace quokka {

// The numbered messages this station sent and what became of them. Each is sent again on the
// retry schedule of AprsTimings until its addressee answers (ack or rej) or the copies are used up
// (failed). Lives on the GUI thread; its timer runs only while a message waits.
class AprsOutgoingMessages : public QObject {
    Q_OBJECT
public:
    enum class State { Pending, Acknowledged, Rejected, Failed, NotSent };
    Q_ENUM(State)

    // How an answer from a station stands to the messages sent.
    enum class Answer {
        Matched,  // it answers a message still waiting, or one given up: its state changed
        Repeated, // it answers a message answered before (the station answered a later copy too)
        Unknown,  // no message of this run waits for it
    };

    // `resend` hands a copy of a message's line to the connection.
    using Resend = std::function<void(quint64 id, const QByteArray& line)>;

    AprsOutgoingMessages(const AprsTimings& timings, Resend resend, QObject* parent = nullptr);

    // A numbered message whose first copy was just handed over: it waits from now on.
    void add(quint64 id, const QString& addressee, int number, const QByteArray& line);

    // An ack or rej from `from` for `number`.
    Answer answer(const QString& from, const QString& number, bool rejected);

    // A fresh login after a lost connection: a copy of every waiting message at once (the last one
    // may have gone down with the connection). The schedule stays as it was.
    void resendWaiting();

    std::size_t waiting() const { return waiting_.size(); }

signals:
    void stateChanged(quint64 id, quokka::AprsOutgoingMessages::State state);

private:
    using Clock = std::chrono::steady_clock;
    struct Waiting {
        quint64 id;
        QString addressee; // upper case
        QString number;    // without leading zeros
        QByteArray line;
        int copies;
        std::chrono::milliseconds pause; // until the next copy, or until failure after the last
        Clock::time_point due;
    };
    struct Answered {
        quint64 id;
        QString addressee;
        QString number;
        State state;
    };

    void onDue();
    void schedule();
    void finish(std::size_t index, State state);

    AprsTimings timings_;
    Resend resend_;
    std::vector<Waiting> waiting_;
    std::deque<Answered> answered_; // the last few, for answers to later copies
    QTimer timer_;
};

} // namespace quokka
