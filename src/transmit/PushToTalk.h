// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/Datagrams.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>

namespace quokka {

class ActivityTimer;
class CaptureWorker;
class LinkSession;
struct Settings;

// `toggleTransmission` and its four sources: the transmit button, the Control key, VOX and a serial
// modem line. One toggle starts a transmission (new session id, station look-ups paused, the own
// station shown, the manual capture loop started in "Manual" mode) and ends it (idle at once, the
// end frame, the transmission log line, look-ups resumed).
//
// The VOX/serial capture loop toggles from its own thread, so that the very frame that keyed VOX
// is sent. The flags, the session id and the decision to send a frame are therefore taken under
// one lock from any thread, and a release can never be followed by a voice frame of the ended
// transmission. What the window and the other parts must see (idle state, look-ups, the log line)
// runs on the GUI thread, in the order the transitions happened.
class PushToTalk : public QObject {
    Q_OBJECT
public:
    // Station look-ups, each optional, called on the GUI thread.
    struct LookupHooks {
        std::function<void()> pause;                           // the lookups paused
        std::function<void(const QString& call)> lookupOwn;    // the own station looked up at once
        std::function<void()> resume;                          // html_thread
    };
    // The manual capture loop of one transmission (`txAudioStream`).
    using ManualCaptureFactory = std::function<std::unique_ptr<CaptureWorker>(LinkSession& session)>;

    PushToTalk(ActivityTimer& activity, std::function<QString()> room, QObject* parent = nullptr);
    ~PushToTalk() override;

    // Own callsign, `rxCtrl` ("Manual" or not) and `key_ptt`; GUI thread, while disconnected.
    void applySettings(const Settings& settings);
    void setLookupHooks(LookupHooks hooks) { hooks_ = std::move(hooks); }
    void setManualCaptureFactory(ManualCaptureFactory factory);

    // The session transmissions go out on, from its start to its end (the session's capture
    // worker attaches and detaches it). Detaching ends a transmission that still runs on it.
    void attachSession(LinkSession& session);
    void detachSession(LinkSession& session);

    // The toggle (transmit button). Any thread.
    void toggleTransmission();
    // Ends the transmission if one runs (the time-out, a disconnect); any thread.
    void release();
    // A key released in the window: the chosen key (`ptt_key`, the Control key by default)
    // toggles when `key_ptt` is 1 and `pttValid()`.
    void ctrlPress(int qtKey);
    // A key held down outside the window (the desktop's global shortcut): the press starts, the
    // release ends, honoured only while `pttValid()`.
    void pttHeld(bool held);
    // Edges of the capture loop, honoured only while `pttValid()`: on starts, off ends.
    void pttVox(bool voice);
    void pttSerial(bool asserted);
    // The transmission ends on the air now: released, and the manual capture loop's end frame sent
    // before this returns (a disconnect's LOGOUT and the closing window come after it). GUI thread.
    void finishTransmission();

    bool pttOn() const { return pttOn_.load(); }
    // `isTransmitting`: received voice is dropped while it holds. Any thread.
    bool isTransmitting() const { return transmitting_.load(); }

    // The capture side: one captured frame, sent as a voice frame when a transmission runs (the
    // send clock stamped). False when none runs.
    bool sendVoice(std::span<const std::int16_t, Datagrams::kSamplesPerFrame> frame);
    // A capture loop could not open the sound input ("Error configurando audio"); any thread.
    void reportInputFailure(const QString& error);
    // The session's capture loop lost its sound input in the middle of the session, and found it
    // again; any thread.
    void reportInputLost();
    void reportInputBack();

signals:
    // The operator's own transmission ended: for the transmission log.
    void transmissionEnded(const QString& call, const QString& room, double startSeconds);
    void audioInputFailed(const QString& error);
    void audioInputLost();
    void audioInputBack();

private:
    enum class Want { Toggle, On, Off };
    void toggle(Want want, bool onlyWhenValid);
    void startLocked();
    void releaseLocked();
    // Runs the queued GUI-side effects now when on the GUI thread, else as soon as it gets there.
    void runEffectsSoon();
    void runEffects();

    ActivityTimer& activity_;
    std::function<QString()> room_;
    LookupHooks hooks_;
    int keyPtt_ = 0;
    int pttKey_ = Qt::Key_Control;

    mutable std::mutex mutex_; // everything below, and the decision to send each frame
    QString callsign_;
    bool manualMode_ = true;
    ManualCaptureFactory manualFactory_;
    LinkSession* session_ = nullptr;
    std::atomic<bool> pttOn_{false};
    std::atomic<bool> transmitting_{false};
    bool firstFrameDue_ = false;
    double pttStartSeconds_ = 0;
    std::unique_ptr<CaptureWorker> manual_;   // the running transmission's loop
    std::unique_ptr<CaptureWorker> ending_;   // a released loop still sending its end frame
    std::deque<std::function<void()>> effects_;
};

} // namespace quokka
