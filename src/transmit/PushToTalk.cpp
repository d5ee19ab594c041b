// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/PushToTalk.h"

#include "transmit/CaptureWorker.h"
#include "config/PttKey.h"
#include "config/Settings.h"
#include "link/ActivityTimer.h"
#include "link/LinkSession.h"

#include <QDateTime>
#include <QThread>

namespace quokka {

PushToTalk::PushToTalk(ActivityTimer& activity, std::function<QString()> room, QObject* parent)
    : QObject(parent), activity_(activity), room_(std::move(room))
{
}

PushToTalk::~PushToTalk()
{
    finishTransmission();
    std::lock_guard lock(mutex_);
    // Nobody is left to see them: the window and the look-ups go down with the program.
    effects_.clear();
}

void PushToTalk::applySettings(const Settings& settings)
{
    keyPtt_ = settings.ctrlKeyPtt;
    pttKey_ = PttKey::keyOf(settings.pttKey);
    std::lock_guard lock(mutex_);
    callsign_ = settings.callsign;
    manualMode_ = settings.rxControl == QLatin1String("Manual");
}

void PushToTalk::setManualCaptureFactory(ManualCaptureFactory factory)
{
    std::lock_guard lock(mutex_);
    manualFactory_ = std::move(factory);
}

void PushToTalk::attachSession(LinkSession& session)
{
    std::lock_guard lock(mutex_);
    session_ = &session;
}

void PushToTalk::detachSession(LinkSession& session)
{
    std::unique_ptr<CaptureWorker> ending;
    {
        std::lock_guard lock(mutex_);
        if (session_ != &session)
            return;
        releaseLocked();
        ending = std::move(ending_);
        session_ = nullptr;
    }
    // The loop sends its end frame through the session, which lives until this returns.
    ending.reset();
    runEffectsSoon();
}

void PushToTalk::toggleTransmission()
{
    toggle(Want::Toggle, false);
}

void PushToTalk::release()
{
    toggle(Want::Off, false);
}

void PushToTalk::ctrlPress(int qtKey)
{
    if (keyPtt_ == 1 && qtKey == pttKey_)
        toggle(Want::Toggle, true);
}

void PushToTalk::pttHeld(bool held)
{
    toggle(held ? Want::On : Want::Off, true);
}

void PushToTalk::pttVox(bool voice)
{
    toggle(voice ? Want::On : Want::Off, true);
}

void PushToTalk::pttSerial(bool asserted)
{
    toggle(asserted ? Want::On : Want::Off, true);
}

void PushToTalk::finishTransmission()
{
    release();
    std::unique_ptr<CaptureWorker> ending;
    {
        std::lock_guard lock(mutex_);
        ending = std::move(ending_);
    }
    ending.reset();
}

void PushToTalk::toggle(Want want, bool onlyWhenValid)
{
    for (;;) {
        std::unique_ptr<CaptureWorker> previous;
        {
            std::lock_guard lock(mutex_);
            // A request that is not honoured is lost, not queued.
            if (onlyWhenValid && !activity_.state().pttValid())
                return;
            if (pttOn_.load()) {
                if (want != Want::On)
                    releaseLocked();
                break;
            }
            if (want == Want::Off)
                return;
            if (!ending_) {
                startLocked();
                break;
            }
            // The last transmission's loop has not sent its end frame yet. It goes first, under
            // the old session id; joined without the lock, which that loop may be waiting for.
            previous = std::move(ending_);
        }
        previous.reset();
    }
    runEffectsSoon();
}

void PushToTalk::startLocked()
{
    // Without a session there is nothing to transmit on (the button is disabled then anyway).
    if (!session_)
        return;
    pttStartSeconds_ = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    const QString call = callsign_;
    // The own station is looked up once, at once (lookupOwn); queueing it as well would look it up
    // a second time after the release, ahead of the next talker.
    effects_.push_back([this] {
        if (hooks_.pause)
            hooks_.pause();
    });
    pttOn_.store(true);
    transmitting_.store(true);
    firstFrameDue_ = true;
    session_->newSessionId();
    effects_.push_back([this, call] {
        if (hooks_.lookupOwn)
            hooks_.lookupOwn(call);
    });
    if (manualMode_ && manualFactory_)
        manual_ = manualFactory_(*session_);
}

void PushToTalk::releaseLocked()
{
    if (!pttOn_.load())
        return;
    pttOn_.store(false);
    transmitting_.store(false);
    effects_.push_back([this] { activity_.changeStatus(ActivityStatus::Idle); });
    if (manual_) {
        // Its loop sends the end frame right after its last voice frame.
        manual_->requestStop();
        ending_ = std::move(manual_);
    } else if (!manualMode_ && session_) {
        session_->createEndFrame();
    }
    const QString call = callsign_;
    const double start = pttStartSeconds_;
    effects_.push_back([this, call, start] {
        emit transmissionEnded(call, room_ ? room_() : QString(), start);
        if (hooks_.resume)
            hooks_.resume();
    });
}

bool PushToTalk::sendVoice(std::span<const std::int16_t, Datagrams::kSamplesPerFrame> frame)
{
    bool announce = false;
    {
        std::lock_guard lock(mutex_);
        if (!transmitting_.load() || !session_)
            return false;
        activity_.state().TX();
        if (firstFrameDue_) {
            // The hold of a transmission just ended may still show "transmitting" to the timer,
            // which then would not apply it again: apply it directly, once per transmission.
            firstFrameDue_ = false;
            announce = true;
            effects_.push_back([this] { activity_.changeStatus(ActivityStatus::Transmitting); });
        }
        session_->sendVoiceFrame(frame);
    }
    if (announce)
        runEffectsSoon();
    return true;
}

void PushToTalk::reportInputFailure(const QString& error)
{
    QMetaObject::invokeMethod(this, [this, error] { emit audioInputFailed(error); }, Qt::QueuedConnection);
}

void PushToTalk::reportInputLost()
{
    QMetaObject::invokeMethod(this, [this] { emit audioInputLost(); }, Qt::QueuedConnection);
}

void PushToTalk::reportInputBack()
{
    QMetaObject::invokeMethod(this, [this] { emit audioInputBack(); }, Qt::QueuedConnection);
}

void PushToTalk::runEffectsSoon()
{
    if (QThread::currentThread() == thread())
        runEffects();
    else
        QMetaObject::invokeMethod(this, &PushToTalk::runEffects, Qt::QueuedConnection);
}

void PushToTalk::runEffects()
{
    for (;;) {
        std::function<void()> effect;
        {
            std::lock_guard lock(mutex_);
            if (effects_.empty())
                return;
            effect = std::move(effects_.front());
            effects_.pop_front();
        }
        effect();
    }
}

} // namespace quokka
