// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/HamlibRadioKey.h"

#include "config/RadioControl.h"
#include "config/Settings.h"

#include <condition_variable>
#include <mutex>

namespace quokka {

std::optional<RigSettings> rigSettingsFrom(const Settings& settings)
{
    if (!isHamlibControl(settings.txControl))
        return std::nullopt;
    RigSettings rig;
    rig.ptt = settings.txControl == kHamlibCm108 ? RigSettings::Ptt::Cm108 : RigSettings::Ptt::Cat;
    rig.model = settings.rigModel;
    rig.port = settings.rigPort.trimmed();
    rig.speed = settings.rigSpeed;
    return rig;
}

// What the GUI thread asks and the key's thread carries out; shared so that a thread left to
// finish alone still has it after the key is gone.
struct HamlibRadioKey::Shared {
    std::mutex mutex;
    std::condition_variable asked;
    std::condition_variable done;
    ProblemHandler onProblem;
    std::optional<RigSettings> rig;
    quint64 rigRequests = 0;
    bool keyed = false;
    quint64 keyRequests = 0;
    bool stopping = false;
    bool finished = false;
};

HamlibRadioKey::HamlibRadioKey(ProblemHandler onProblem) : shared_(std::make_shared<Shared>())
{
    shared_->onProblem = std::move(onProblem);
}

HamlibRadioKey::~HamlibRadioKey()
{
    if (!thread_.joinable())
        return;
    std::unique_lock lock(shared_->mutex);
    shared_->stopping = true;
    shared_->asked.notify_all();
    // The radio is released on the way out; a radio that does not answer is not waited for.
    const bool finished = shared_->done.wait_for(lock, kReleaseWait, [this] { return shared_->finished; });
    lock.unlock();
    if (finished)
        thread_.join();
    else
        thread_.detach();
}

void HamlibRadioKey::use(std::optional<RigSettings> rig)
{
    inUse_ = rig.has_value();
    if (!thread_.joinable()) {
        if (!rig)
            return;
        settleNumericLocaleForHamlib();
        thread_ = std::thread(&HamlibRadioKey::run, shared_);
    }
    std::lock_guard lock(shared_->mutex);
    shared_->rig = std::move(rig);
    ++shared_->rigRequests;
    shared_->keyed = false;
    shared_->asked.notify_all();
}

void HamlibRadioKey::key(bool on)
{
    if (!inUse_)
        return;
    std::lock_guard lock(shared_->mutex);
    shared_->keyed = on;
    ++shared_->keyRequests;
    shared_->asked.notify_all();
}

void HamlibRadioKey::run(std::shared_ptr<Shared> shared)
{
    Shared& s = *shared;
    std::optional<RigSettings> settings; // the rig in use
    std::unique_ptr<HamlibRig> rig;      // open, or not reached (yet)
    bool keyed = false;                  // what the radio was last told
    bool failing = false;                // a problem was reported and nothing has worked since

    const auto report = [&](Problem::Kind kind, const QString& reason) {
        if (failing)
            return;
        failing = true;
        // Under the lock: once destruction has set `stopping`, the handler's owner may be gone.
        std::lock_guard lock(s.mutex);
        if (!s.stopping && s.onProblem)
            s.onProblem({kind, describeRig(*settings), reason});
    };
    const auto release = [&] {
        if (rig && keyed)
            rig->setPtt(false, nullptr);
        keyed = false;
        rig.reset();
    };
    const auto open = [&] {
        QString reason;
        rig = HamlibRig::open(*settings, &reason);
        if (!rig) {
            report(Problem::Kind::NotReached, reason);
            return;
        }
        // Whatever state the radio was left in (another program, a crash), it starts released.
        if (!rig->setPtt(false, &reason)) {
            report(Problem::Kind::NotKeyed, reason);
            rig.reset();
            return;
        }
        failing = false;
    };

    quint64 rigSeen = 0;
    quint64 keySeen = 0;
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.asked.wait(lock, [&] { return s.stopping || s.rigRequests != rigSeen || s.keyRequests != keySeen; });
        if (s.stopping)
            break;
        const bool rigAsked = s.rigRequests != rigSeen;
        rigSeen = s.rigRequests;
        keySeen = s.keyRequests;
        const std::optional<RigSettings> wantedRig = s.rig;
        const bool wantKeyed = s.keyed;
        lock.unlock();

        if (rigAsked) {
            if (wantedRig != settings) {
                release();
                settings = wantedRig;
            }
            // Asked anew (a Save): a radio still not reached is said again.
            failing = false;
        }
        if (settings && !rig)
            open();
        if (rig && wantKeyed != keyed) {
            QString reason;
            if (rig->setPtt(wantKeyed, &reason)) {
                keyed = wantKeyed;
                failing = false;
            } else {
                report(Problem::Kind::NotKeyed, reason);
                // Opened anew at the next keying: a radio switched off and on again comes back.
                rig.reset();
                keyed = false;
            }
        }
        lock.lock();
    }
    lock.unlock();
    release();
    lock.lock();
    s.finished = true;
    s.done.notify_all();
}

} // namespace quokka
