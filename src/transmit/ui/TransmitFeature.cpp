// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/ui/TransmitFeature.h"

#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "link/LinkController.h"
#include "link/SerialControlPorts.h"
#include "shell/Dialogs.h"
#include "shell/MainWindow.h"
#include "shell/Toast.h"
#include "shell/TransmitBar.h"
#include "transmit/CaptureWorker.h"
#include "transmit/PushToTalk.h"
#include "transmit/ui/CtrlKeyPtt.h"
#include "transmit/ui/MicrophoneCheckPanel.h"

namespace quokka {

// Connects push-to-talk with the link, the shell's widgets and the settings; after construction
// the work is done by the factories and slots set up here. apply() stores the devices and the VOX
// options, and the factories read them when a press or a session needs a worker, so a change
// reaches the next worker, not a running one. The cleaning stages instead sit in one switch shared
// with every CaptureInput handed out. Factories and slots capture `this`, so this object must stay
// alive for as long as push-to-talk or the link can call them.
TransmitFeature::TransmitFeature(Context context) : context_(std::move(context))
{
    PushToTalk& ptt = context_.ptt;
    ptt.setManualCaptureFactory([this](LinkSession& session) {
        return std::make_unique<CaptureWorker>(
            session, CaptureWorker::Shared{context_.ptt, context_.meter, context_.recorder}, captureInput());
    });
    // Every session: VOX or serial push-to-talk by its settings, and the session handed to push-to-talk.
    context_.link.addSessionWorkerFactory([this](LinkSession& session) -> std::unique_ptr<SessionWorker> {
        // A copy, because the input is filled in for each session and then moved away; the stored
        // options stay as apply() left them.
        SessionCaptureWorker::Options options = sessionOptions_;
        options.input = captureInput();
        return std::make_unique<SessionCaptureWorker>(
            session,
            SessionCaptureWorker::Shared{context_.ptt, context_.activity, context_.meter, context_.recorder,
                                         context_.serialPorts.rx()},
            std::move(options));
    });

    // `ptt` refers to the context's object, so the lambdas that capture it stay valid after the
    // constructor returns.
    QObject::connect(&context_.shell.transmitBar, &TransmitBar::transmitClicked, &ptt, [&ptt] { ptt.toggleTransmission(); });
    // A transmission never outlives its link: the end frame goes out before the LOGOUT.
    QObject::connect(&context_.link, &LinkController::disconnected, &ptt, [&ptt] { ptt.finishTransmission(); });
    // With the window as the receiver, Qt runs the slot on the window's thread even if the signal
    // comes from a capture thread, as showing a box requires.
    QObject::connect(&ptt, &PushToTalk::audioInputFailed, &context_.shell.window, [this](const QString& error) {
        context_.shell.dialogs.showError(&context_.shell.window, context_.shell.texts("BOX_AUDIO_ERROR"), error);
        context_.closeProgram(1);
    });
    // A sound input lost in the middle of a session: the box stays until the operator has seen it
    // (one at a time however often the device comes and goes), the return is a notice.
    QObject::connect(&ptt, &PushToTalk::audioInputLost, &context_.shell.window, [this] {
        // A loss reported before showError() has returned finds the flag set and is dropped.
        if (inputLostShown_)
            return;
        inputLostShown_ = true;
        context_.shell.dialogs.showError(&context_.shell.window, context_.shell.texts("BOX_ERROR"),
                                         context_.shell.texts("AUDIO_INPUT_LOST"));
        inputLostShown_ = false;
    });
    QObject::connect(&ptt, &PushToTalk::audioInputBack, &context_.shell.window, [this] {
        context_.shell.toast.showToast(context_.shell.texts("AUDIO_INPUT_BACK"), Qt::blue, 150);
    });
    ctrlKey_ = new CtrlKeyPtt(context_.shell.window, ptt, &context_.shell.window);

    // Both callbacks are asked at each click rather than now, since the settings they depend on
    // arrive later, through apply().
    microphoneCheck_ = new MicrophoneCheckPanel({context_.shell.texts, [this] { return microphoneCheckRefusal(); },
                                                 [this] { return microphoneCheckRequest(); }},
                                                &context_.shell.window);
    // A session takes the sound devices: a check still running lets go of them first.
    QObject::connect(&context_.link, &LinkController::sessionStarting, microphoneCheck_, &MicrophoneCheckPanel::cancel);
}

TransmitFeature::~TransmitFeature() = default;

void TransmitFeature::apply(const Settings& settings)
{
    context_.ptt.applySettings(settings);
    deviceIn_ = settings.inputDeviceNumber;
    deviceOut_ = settings.outputDeviceNumber;
    processing_->set({settings.txHighPass, settings.txNoiseSuppression, settings.txGainControl});
    sessionOptions_.trigger = SessionCaptureWorker::triggerFor(settings.rxControl);
    sessionOptions_.voxThreshold = settings.voxThreshold;
    sessionOptions_.voxDelay = settings.voxDelay;
}

void TransmitFeature::stop()
{
    microphoneCheck_->cancel();
}

QWidget* TransmitFeature::microphoneCheck() const
{
    return microphoneCheck_;
}

QString TransmitFeature::microphoneCheckRefusal() const
{
    // In Manual mode the session's worker runs no capture thread, so being connected is no
    // obstacle then; only a running transmission is.
    const bool inputListened = context_.link.session() && sessionOptions_.trigger != SessionCaptureWorker::Trigger::Manual;
    return context_.ptt.isTransmitting() || inputListened ? context_.shell.texts("MIC_CHECK_BUSY") : QString();
}

MicrophoneCheck::Request TransmitFeature::microphoneCheckRequest() const
{
    MicrophoneCheck::Request request;
    // The applied settings come first. A draft then replaces the devices and the stages but leaves
    // the opener, so the check opens its input the same way as a transmission.
    request.input = captureInput();
    request.stages = processing_->get();
    request.deviceOut = deviceOut_;
    if (context_.draft) {
        const Settings shown = context_.draft();
        request.input.deviceIn = shown.inputDeviceNumber;
        request.deviceOut = shown.outputDeviceNumber;
        request.stages = {shown.txHighPass, shown.txNoiseSuppression, shown.txGainControl};
    }
    return request;
}

} // namespace quokka
