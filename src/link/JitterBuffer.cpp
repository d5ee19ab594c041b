// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/JitterBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace quokka {
namespace {

// A frame of a transmission that ended arrives within this of its end: a straggler, not voice.
constexpr Millis kStaleMs = 1000;
constexpr int kAudibleConcealment = 3; // after 60 ms the repetition has faded out
constexpr Millis kCatchUpMs = 100;

// Compares the mean absolute sample with the level, multiplied out to avoid a division.
bool quiet(const std::array<std::int16_t, JitterBuffer::kFrame>& samples, int level)
{
    long sum = 0;
    for (const std::int16_t s : samples)
        sum += std::abs(int(s));
    return sum <= long(level) * JitterBuffer::kFrame;
}

} // namespace

JitterBuffer::JitterBuffer(Tuning tuning) : tuning_(tuning), target_(tuning.delay) {}

JitterBuffer::Transmission* JitterBuffer::find(std::uint8_t session)
{
    if (current_.open && current_.session == session)
        return &current_;
    if (next_.open && next_.session == session)
        return &next_;
    return nullptr;
}

void JitterBuffer::open(Transmission& t, std::uint8_t session, Millis now)
{
    t.open = true;
    t.session = session;
    // No held frame may survive from the slot's earlier use: an old number that happened to match
    // would be played as this transmission's audio.
    for (Slot& slot : t.held)
        slot.seq = -1;
    t.started = false;
    t.haveFrames = false;
    t.endSeq = -1;
    t.endWhole = false;
    t.firstArrival = now;
    t.haveBaseline = false;
    t.lastSeq = -1;
    t.numbered = true;
    t.missingInARow = 0;
    t.deviceAhead = false;
    t.counts = {};
    if (haveAbandoned_ && session == abandonedSession_) {
        // The same transmission after a silence the buffer gave up on: its counter goes on.
        t.lastCounter = abandonedCounter_;
        // With lastSeq at 0 or above, sequenceOf carries on from the old count instead of seeding
        // itself from the next counter.
        t.lastSeq = abandonedSeq_;
        t.numbered = abandonedNumbered_;
    }
}

// A remembered session has its frames refused as Stale for kStaleMs. There is one such memory, so
// remembering another session replaces it.
void JitterBuffer::close(Transmission& t, Millis now, bool remember)
{
    if (remember)
        closed_ = {t.session, now, true};
    t.open = false;
}

void JitterBuffer::promoteNext()
{
    if (next_.open) {
        // The transmission that was current must be closed already; the swap moves it into next_,
        // which is then marked free.
        std::swap(current_, next_);
        next_.open = false;
    }
}

// Unwraps the 16-bit counter into a 64-bit number that does not roll over. Once the same counter
// arrives with different audio, the counter is given up for this transmission and frames are
// numbered in order of arrival.
std::int64_t JitterBuffer::sequenceOf(Transmission& t, std::uint16_t counter, bool endFrame, const std::int16_t* samples)
{
    if (t.lastSeq < 0) {
        t.lastCounter = counter;
        t.lastSeq = counter;
    } else if (t.numbered && counter == t.lastCounter && samples && !endFrame
               && std::memcmp(samples, t.lastPayload.data(), sizeof t.lastPayload) != 0) {
        t.numbered = false;
    }
    std::int64_t seq;
    if (!t.numbered) {
        seq = t.lastSeq + 1;
    } else {
        // The signed 16-bit difference carries the number across the wrap: 65535 followed by 0 is
        // +1, while 65534 coming after 65535 is -1, a reordered frame.
        seq = t.lastSeq + std::int16_t(std::uint16_t(counter - t.lastCounter));
    }
    if (seq > t.lastSeq || !t.numbered || t.lastSeq == seq) {
        t.lastSeq = seq;
        t.lastCounter = counter;
        // What the newest number carried: the same number with other audio is a counter that does not move.
        if (samples && !endFrame)
            std::memcpy(t.lastPayload.data(), samples, sizeof t.lastPayload);
    }
    return seq;
}

// Finds or opens the frame's transmission, numbers the frame, then either fixes the end or files
// the audio in the slot ring for pull. The stale check comes first, so a straggler cannot open a
// transmission again. A voice frame without samples is numbered but not stored.
JitterBuffer::Arrival JitterBuffer::push(std::uint8_t session, std::uint16_t counter, bool endFrame,
                                         const std::int16_t* samples, Millis now)
{
    Arrival arrival;
    if (closed_.valid && closed_.session == session && now - closed_.at < kStaleMs) {
        arrival.verdict = Verdict::Stale;
        return arrival;
    }
    Transmission* t = find(session);
    if (!t) {
        // The same session coming back after a silence is not a new talker, and what was saved
        // when it was given up is kept for open.
        arrival.newTalker = session != lastSession_;
        lastSession_ = session;
        if (arrival.newTalker)
            haveAbandoned_ = false;
        if (current_.open && current_.endSeq >= 0) {
            // The last one is still to play its end: this one waits its turn.
            if (next_.open)
                close(next_, now, true);
            t = &next_;
        } else {
            if (current_.open) {
                // The current transmission has sent no end, so it is cut off at once. It is closed
                // as remembered, so its frames still under way are Stale instead of cutting off
                // the new one in turn.
                arrival.cutShort = true;
                if (current_.started)
                    last_ = current_.counts;
                close(current_, now, current_.session != session);
            }
            t = &current_;
        }
        open(*t, session, now);
    }
    Counts& counts = t->counts;
    const std::int64_t seq = sequenceOf(*t, counter, endFrame, samples);

    if (endFrame) {
        if (t->endSeq >= 0) {
            arrival.verdict = Verdict::Duplicate;
            return arrival;
        }
        // endSeq is the first number not to be played. An end frame that repeats the last voice
        // counter, say 41, must still let frame 41 play, so the end becomes 42.
        t->endSeq = std::max(seq, t->haveFrames ? t->highest + 1 : seq);
        if (t->started)
            t->endSeq = std::max(t->endSeq, t->head);
        t->endWhole = samples != nullptr;
        arrival.ended = true;
        return arrival;
    }
    if (!samples)
        return arrival;

    // How late it came against the earliest frame of its transmission, placed by its number.
    const double relative = double(now) - double(kFrameMs) * double(seq);
    // The baseline is the smallest arrival time less 20 ms per number. Frame 10 at 1000 gives 800;
    // frame 11 at 1035 gives 815 and so is 15 ms late. An earlier frame lowers the baseline.
    if (!t->haveBaseline || relative < t->baseline) {
        t->baseline = relative;
        t->haveBaseline = true;
    }
    target_.observe(relative - t->baseline);

    // Before a resumed transmission starts, the position where it was given up stands in for the
    // head: those turns have already passed.
    const bool beforeHead = t->started ? seq < t->head
                                       : (haveAbandoned_ && session == abandonedSession_ && seq < abandonedHead_);
    // A number can be negative when a frame from before a wrap comes second; the added kSlots
    // keeps the index in range.
    Slot& slot = t->held[std::size_t(seq % kSlots + kSlots) % kSlots];
    if (beforeHead || (t->endSeq >= 0 && seq >= t->endSeq)) {
        if (slot.seq == seq && slot.played) {
            ++counts.duplicates;
            arrival.verdict = Verdict::Duplicate;
        } else {
            ++counts.late;
            // The head's turn may still lie ahead. With head 50 due at 1000, frame 48 arriving at
            // 990 is -10 + 40 = 30 ms past its own turn at 960.
            if (t->started)
                target_.tooLate(delayMs_, double(now - t->turnAt) + double(kFrameMs) * double(t->head - seq));
            arrival.verdict = Verdict::Late;
        }
        return arrival;
    }
    if (slot.seq == seq) {
        ++counts.duplicates;
        arrival.verdict = Verdict::Duplicate;
        return arrival;
    }
    const std::int64_t reach = t->started ? t->head : (t->haveFrames ? t->lowest : seq);
    // Held numbers must span fewer than kSlots, or two of them would share a slot and one would
    // overwrite the other before its turn. Until playing starts the span is checked from both
    // ends, as the lowest number can still fall.
    if (seq >= reach + kSlots || (!t->started && t->haveFrames && seq <= t->highest - kSlots)) {
        ++counts.late; // too far from what plays to be held
        arrival.verdict = Verdict::Late;
        return arrival;
    }
    slot.seq = seq;
    slot.played = false;
    slot.arrivedAt = now;
    std::memcpy(slot.samples.data(), samples, sizeof slot.samples);
    if (!t->haveFrames) {
        t->lowest = t->highest = seq;
        t->haveFrames = true;
        // The start delay is fixed with the first held frame, so later lateness does not move the
        // start.
        if (!t->started)
            t->startDelayMs = target_.targetMs();
    } else {
        t->lowest = std::min(t->lowest, seq);
        t->highest = std::max(t->highest, seq);
    }
    ++counts.received;
    return arrival;
}

// Gives the time at which pull is next due, or nothing when there is no turn to wait for. The
// first turn is the first arrival plus the start delay, rounded to the nearest millisecond; an end
// without any voice is due at once.
std::optional<Millis> JitterBuffer::nextTurnAt() const
{
    const Transmission& t = current_;
    if (!t.open)
        return std::nullopt;
    if (t.started)
        return t.turnAt;
    if (t.haveFrames)
        return t.firstArrival + Millis(t.startDelayMs + 0.5);
    if (t.endSeq >= 0)
        return t.firstArrival;
    return std::nullopt;
}

double JitterBuffer::delayAt(const Transmission& t, Millis instant) const
{
    // How long after the earliest possible arrival the head plays: with baseline 800, head 10
    // played at 1020 has 1020 - 200 - 800 = 20 ms.
    return double(instant) - double(kFrameMs) * double(t.head) - t.baseline;
}

JitterBuffer::Pulled JitterBuffer::conceal(Transmission& t)
{
    concealment_.conceal(out_);
    ++t.counts.concealed;
    Pulled pulled;
    // Later losses are reported as Silence but still count as concealed, so they stay in the loss
    // figure.
    pulled.kind = concealment_.lostInARow() <= kAudibleConcealment ? Kind::Concealed : Kind::Silence;
    pulled.samples = Samples(out_);
    return pulled;
}

// Takes one turn of the current transmission. The turn time and the head normally advance
// together, which holds the delay steady; repeating audio leaves the head where it is and adds 20
// ms, while skipping a frame moves it by two and takes 20 ms off.
JitterBuffer::Pulled JitterBuffer::pull(Millis now)
{
    if (lastPull_ != 0 && now > lastPull_)
        target_.elapse(double(now - lastPull_));
    lastPull_ = now;

    Transmission& t = current_;
    Pulled pulled;
    if (!t.open) {
        out_.fill(0);
        pulled.samples = Samples(out_);
        return pulled;
    }
    bool first = false;
    if (!t.started) {
        t.started = true;
        first = true;
        t.head = t.haveFrames ? t.lowest : std::max<std::int64_t>(t.endSeq, 0);
        // Turns that were concealed before the buffer gave up are not played again.
        if (haveAbandoned_ && t.session == abandonedSession_)
            t.head = std::max(t.head, abandonedHead_);
        t.turnAt = now;
        // Without voice there is no arrival to measure from, so this baseline makes the delay come
        // out as 0.
        if (!t.haveBaseline)
            t.baseline = double(now) - double(kFrameMs) * double(t.head);
        t.haveBaseline = true;
        concealment_.reset();
    }
    // The turns keep their 20 ms beat when the thread wakes a little late: the device's lead covers
    // that, and a few turns behind are caught up back to back. Turns missed by a long hold-up are
    // gone: playing them now would only add their length to the delay for the rest of the
    // transmission.
    if (!first && now - t.turnAt > kCatchUpMs) {
        // A turn due at 1000 and pulled at 1130 has missed 6 turns: the head moves on by 6 and the
        // turn time becomes 1120.
        std::int64_t missed = (now - t.turnAt) / kFrameMs;
        // Stops at the end, so that the End result is still handed out.
        if (t.endSeq >= 0)
            missed = std::min(missed, std::max<std::int64_t>(0, t.endSeq - t.head));
        for (std::int64_t i = 0; i < missed; ++i) {
            Slot& gone = t.held[std::size_t(t.head % kSlots)];
            // A later copy of this frame then counts as a duplicate, not as late, and does not
            // raise the delay target.
            if (gone.seq == t.head)
                gone.played = true;
            ++t.counts.missedTurns;
            ++t.head;
        }
        t.turnAt += kFrameMs * missed;
    }
    const Millis instant = t.turnAt;
    t.turnAt = instant + kFrameMs;
    delayMs_ = delayAt(t, instant);

    if (t.endSeq >= 0 && t.head >= t.endSeq) {
        pulled.kind = Kind::End;
        pulled.endWithSilence = t.endWhole;
        out_.fill(0);
        pulled.samples = Samples(out_);
        pulled.first = first;
        // The counts are saved before closing because quality() shows them until another
        // transmission starts.
        last_ = t.counts;
        close(t, now, true);
        haveAbandoned_ = false;
        promoteNext();
        return pulled;
    }

    const double want = target_.targetMs();
    Slot* slot = &t.held[std::size_t(t.head % kSlots)];
    bool present = slot->seq == t.head;
    // With a target of 40 and a slack of 10, a repetition goes in below 30 ms, or already below 35
    // after the turns were moved earlier.
    const double stretchBelow = want - (t.deviceAhead ? tuning_.slackMs / 2 : tuning_.slackMs);
    if (!first && delayMs_ < stretchBelow && t.counts.played > 0) {
        // Behind the target: a repetition goes in and the frame due waits one turn (or, when it
        // has not come yet, gets one turn longer to come).
        ++t.counts.stretched;
        pulled = conceal(t);
        // Nothing was lost here, so the count made by conceal is taken back and the loss figure
        // stays true.
        --t.counts.concealed;
        pulled.first = first;
        return pulled;
    }
    // A frame less still leaves the delay above where it would grow again.
    if (present && delayMs_ - kFrameMs > want - tuning_.slackMs / 2 && t.head < t.highest) {
        Slot& after = t.held[std::size_t((t.head + 1) % kSlots)];
        // The frame dropped must be quiet, so that the cut is hard to hear, and its successor must
        // be held, since that one is played in this same turn.
        if (after.seq == t.head + 1 && quiet(slot->samples, tuning_.quietLevel)) {
            slot->played = true;
            ++t.counts.skipped;
            ++t.head;
            delayMs_ -= kFrameMs;
            slot = &after;
        }
    }
    if (present) {
        std::copy(slot->samples.begin(), slot->samples.end(), out_.begin());
        concealment_.heard(out_);
        slot->played = true;
        ++t.counts.played;
        t.missingInARow = 0;
        ++t.head;
        pulled.kind = Kind::Voice;
        pulled.samples = Samples(out_);
        pulled.arrivedAt = slot->arrivedAt;
        pulled.first = first;
        return pulled;
    }

    ++t.missingInARow;
    // The head moves before the test below, so a head beyond highest means that no held frame is
    // left to wait for.
    ++t.head;
    pulled = conceal(t);
    pulled.first = first;
    if (t.endSeq < 0 && t.missingInARow >= tuning_.giveUpFrames && (!t.haveFrames || t.head > t.highest)) {
        // Nothing for half a second and no end: the rest of it, if it comes, starts afresh.
        pulled.gaveUp = true;
        last_ = t.counts;
        haveAbandoned_ = true;
        abandonedSession_ = t.session;
        abandonedHead_ = t.head;
        abandonedCounter_ = t.lastCounter;
        abandonedSeq_ = t.lastSeq;
        abandonedNumbered_ = t.numbered;
        // Not remembered as closed, since push would then refuse the session's frames as stale
        // when it resumes.
        close(t, now, false);
        promoteNext();
    }
    return pulled;
}

// Shifts the turns of a transmission that is already playing. A negative shift makes them earlier
// and sets deviceAhead, which narrows the slack pull allows before it repeats audio.
void JitterBuffer::moveTurns(Millis byMs)
{
    if (!current_.open || !current_.started || byMs == 0)
        return;
    current_.turnAt += byMs;
    current_.deviceAhead = byMs < 0;
}

JitterBuffer::Quality JitterBuffer::quality() const
{
    // Until the current transmission starts, the last one's counts are shown, and below, the
    // target stands in for a measured delay.
    const Counts& c = current_.open && current_.started ? current_.counts : last_;
    Quality q;
    q.jitterMs = target_.jitterMs();
    // 95 frames played and 5 concealed give 5 percent; with neither, the loss is 0 instead of a
    // division by zero.
    q.lossPercent = c.played + c.concealed > 0 ? 100.0 * double(c.concealed) / double(c.played + c.concealed) : 0.0;
    q.delayMs = current_.open && current_.started ? delayMs_ : target_.targetMs();
    return q;
}

} // namespace quokka
