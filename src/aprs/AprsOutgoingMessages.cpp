// SPDX-License-Identifier: GPL-3.0-or-later
#include "aprs/AprsOutgoingMessages.h"

#include <algorithm>

namespace quokka {
namespace {

// Sent messages wait in a list until a matching answer arrives or the retries run out. One
// single-shot timer serves the whole list: schedule() arms it for the earliest due time, onDue()
// resends or fails what is due, and adding or finishing an entry arms it again. finish() moves an
// entry from waiting_ to answered_, where answer() can still recognise a later reply to it. At
// most kAnsweredRemembered finished entries are held, the oldest dropped first.
constexpr std::size_t kAnsweredRemembered = 100;

// Stations write the number back as they received it, some without the leading zeros.
QString plainNumber(const QString& number)
{
    qsizetype start = 0;
    // The last character is always left, so "007" gives "7" and "000" gives "0"; an empty number
    // stays empty.
    while (start + 1 < number.size() && number.at(start) == QLatin1Char('0'))
        ++start;
    return number.mid(start).toUpper();
}

} // namespace

AprsOutgoingMessages::AprsOutgoingMessages(const AprsTimings& timings, Resend resend, QObject* parent)
    : QObject(parent), timings_(timings), resend_(std::move(resend))
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &AprsOutgoingMessages::onDue);
}

void AprsOutgoingMessages::add(quint64 id, const QString& addressee, int number, const QByteArray& line)
{
    // The first copy is already out, so the count starts at 1. With the default timings, copies
    // follow 30, 90, 210 and 450 s after this call, and the message fails at 930 s.
    waiting_.push_back({id, addressee.trimmed().toUpper(), plainNumber(QString::number(number)), line, 1,
                        timings_.retryFirst, Clock::now() + timings_.retryFirst});
    emit stateChanged(id, State::Pending);
    schedule();
}

AprsOutgoingMessages::Answer AprsOutgoingMessages::answer(const QString& from, const QString& number, bool rejected)
{
    const QString station = from.trimmed().toUpper();
    const QString plain = plainNumber(number);
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
        if (waiting_[i].addressee == station && waiting_[i].number == plain) {
            finish(i, rejected ? State::Rejected : State::Acknowledged);
            return Answer::Matched;
        }
    }
    // Only a message no longer waiting gets this far, so a repeated ack does not report its state
    // a second time.
    for (Answered& done : answered_) {
        if (done.addressee != station || done.number != plain)
            continue;
        if (done.state != State::Failed)
            return Answer::Repeated;
        // The answer came after the last pause: the message did arrive.
        done.state = rejected ? State::Rejected : State::Acknowledged;
        emit stateChanged(done.id, done.state);
        return Answer::Matched;
    }
    return Answer::Unknown;
}

void AprsOutgoingMessages::resendWaiting()
{
    for (const Waiting& message : waiting_)
        resend_(message.id, message.line);
}

void AprsOutgoingMessages::onDue()
{
    const Clock::time_point now = Clock::now();
    for (std::size_t i = 0; i < waiting_.size();) {
        Waiting& message = waiting_[i];
        if (message.due > now) {
            ++i;
            continue;
        }
        // The last copy gets its full, doubled pause before the message counts as failed.
        if (message.copies >= timings_.messageCopies) {
            finish(i, State::Failed); // removes it: the same index holds the next one
            continue;
        }
        ++message.copies;
        message.pause *= 2;
        // Counted from now rather than from the old due time, so a late timer shifts the later
        // copies instead of bunching them.
        message.due = now + message.pause;
        resend_(message.id, message.line);
        ++i;
    }
    schedule();
}

void AprsOutgoingMessages::schedule()
{
    if (waiting_.empty()) {
        timer_.stop();
        return;
    }
    const auto next = std::min_element(waiting_.begin(), waiting_.end(),
                                       [](const Waiting& a, const Waiting& b) { return a.due < b.due; })->due;
    // Rounded up, because a wait cut to whole milliseconds could end just before the message is
    // due. A timer that still fires early does no harm: onDue() finds nothing due and arms it
    // again.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
    timer_.start(std::max(wait, std::chrono::milliseconds(0)));
}

void AprsOutgoingMessages::finish(std::size_t index, State state)
{
    // A copy, since the erase below moves the later entries down or destroys this one, and the
    // fields are needed afterwards.
    const Waiting message = waiting_[index];
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(index));
    answered_.push_back({message.id, message.addressee, message.number, state});
    if (answered_.size() > kAnsweredRemembered)
        answered_.pop_front();
    emit stateChanged(message.id, state);
    schedule();
}

} // namespace quokka
