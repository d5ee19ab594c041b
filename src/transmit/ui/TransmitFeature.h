// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Feature.h"
#include "shell/Shell.h"
#include "transmit/CaptureInput.h"
#include "transmit/MicrophoneCheck.h"
#include "transmit/SessionCaptureWorker.h"

#include <functional>

class QWidget;

namespace quokka {

class ActivityState;
class CtrlKeyPtt;
class Dialogs;
class LevelMeter;
class LinkController;
class MainWindow;
class MicrophoneCheckPanel;
class PushToTalk;
class Recorder;
class SerialControlPorts;
class TransmitBar;

// Push-to-talk from every source put together: the transmit button, the Control key, VOX and the
// serial line through each session's capture worker, the manual capture loop, the end of a
// transmission with its link, the box when the sound input cannot be opened, and the operator told
// when it is lost in the middle of a session and when it works again.
class TransmitFeature : public Feature {
public:
    struct Context {
        Shell shell;
        PushToTalk& ptt;
        LinkController& link;
        ActivityState& activity;
        LevelMeter& meter;
        Recorder& recorder;
        SerialControlPorts& serialPorts;
        std::function<void(int status)> closeProgram;
        CaptureInput::Opener openInput; // none: PortAudio
        // The settings as the pages show them now: the microphone check uses the devices and
        // cleaning stages chosen there, saved or not. None: the settings last applied.
        std::function<Settings()> draft = {};
    };

    explicit TransmitFeature(Context context);
    ~TransmitFeature() override;

    // Own callsign and the push-to-talk source; the capture options of the next session and press.
    // The settings only change while disconnected (the Settings tab is locked while connected).
    void apply(const Settings& settings) override;
    void stop() override;

    // The microphone check, for the TX Ctrl page (owned by the window).
    QWidget* microphoneCheck() const;

private:
    CaptureInput captureInput() const { return CaptureInput{deviceIn_, context_.openInput, processing_}; }
    // Why the microphone check may not start now: a transmission, or a session whose VOX or serial
    // line listens to the input.
    QString microphoneCheckRefusal() const;
    MicrophoneCheck::Request microphoneCheckRequest() const;

    Context context_;
    std::optional<int> deviceIn_;
    std::shared_ptr<TransmitStageSwitch> processing_ = std::make_shared<TransmitStageSwitch>();
    SessionCaptureWorker::Options sessionOptions_;
    CtrlKeyPtt* ctrlKey_ = nullptr; // owned by the window
    MicrophoneCheckPanel* microphoneCheck_ = nullptr; // owned by the window
    std::optional<int> deviceOut_;
    bool inputLostShown_ = false;
};

} // namespace quokka
