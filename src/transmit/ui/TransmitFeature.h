// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Feature.h"
#include "shell/Shell.h"
#include "transmit/CaptureInput.h"
#include "transmit/SessionCaptureWorker.h"

#include <functional>

namespace quokka {

class ActivityState;
class CtrlKeyPtt;
class Dialogs;
class LevelMeter;
class LinkController;
class MainWindow;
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
    };

    explicit TransmitFeature(Context context);
    ~TransmitFeature() override;

    // Own callsign and the push-to-talk source; the capture options of the next session and press.
    // The settings only change while disconnected (the Settings tab is locked while connected).
    void apply(const Settings& settings) override;

private:
    CaptureInput captureInput() const { return CaptureInput{deviceIn_, context_.openInput, processing_}; }

    Context context_;
    std::optional<int> deviceIn_;
    std::shared_ptr<TransmitStageSwitch> processing_ = std::make_shared<TransmitStageSwitch>();
    SessionCaptureWorker::Options sessionOptions_;
    CtrlKeyPtt* ctrlKey_ = nullptr; // owned by the window
    bool inputLostShown_ = false;
};

} // namespace quokka
