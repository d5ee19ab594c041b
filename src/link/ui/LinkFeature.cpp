// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ui/LinkFeature.h"

#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "link/ActivityState.h"
#include "link/LinkController.h"
#include "link/SerialControlPorts.h"
#include "link/SerialRadioKey.h"
#include "link/ui/LinkPresenter.h"
#include "shell/Dialogs.h"
#include "shell/MainWindow.h"
#include "shell/TransmitBar.h"

namespace quokka {

// Joins the settings to the link, the serial ports and the radio key. On apply the link takes the
// settings first, then the key held by the activity state is replaced: the Hamlib key when the
// settings yield a rig, otherwise a serial key on the TX port. Rig problems come back as queued
// calls and are shown until stop, which also releases the key.
LinkFeature::LinkFeature(Context context)
    : context_(std::move(context))
    , hamlib_(std::make_shared<HamlibRadioKey>([this](const HamlibRadioKey::Problem& problem) {
        // Queued, so the dialog never opens inside the key's own callback; the problem is captured
        // by value because the call runs after the callback has returned.
        QMetaObject::invokeMethod(&rigProblems_, [this, problem] { showRigProblem(problem); }, Qt::QueuedConnection);
    }))
{
    presenter_ = new LinkPresenter({context_.shell, context_.link, context_.activityTimer, context_.meter,
                                    context_.ownCallsign, context_.closeProgram},
                                   &context_.shell.window);
    QObject::connect(&context_.shell.transmitBar, &TransmitBar::muteClicked, &context_.shell.window,
                     [this] { toggleMute(); });
}

LinkFeature::~LinkFeature()
{
    // The activity state outlives the features: it lets go of the key before the key goes.
    context_.activity.setTxControl({}, 0);
    hamlib_.reset();
}

void LinkFeature::apply(const Settings& settings)
{
    context_.link.applySettings(settings);
    applySerialControl(settings);
    if (settings.autoConnect)
        context_.link.autoStart([] {});
}

void LinkFeature::stop()
{
    stopped_ = true;
    if (RadioKey* key = context_.activity.txControl())
        key->key(false);
}

void LinkFeature::toggleMute()
{
    // The new state is worked out from the link's own flag, and the button is then set to match
    // it.
    const bool muted = !context_.link.muted();
    context_.link.setMuted(muted);
    context_.shell.transmitBar.setMuted(muted);
}

void LinkFeature::applySerialControl(const Settings& settings)
{
    // The keying line lets go of its port first, so that the port can be opened again.
    context_.activity.setTxControl({}, 0);
    for (const QString& error : context_.serialPorts.apply(settings, context_.serialPortNames, context_.shell.texts))
        context_.shell.dialogs.showError(&context_.shell.window, context_.shell.texts("BOX_ERROR"), error);
    std::shared_ptr<RadioKey> key;
    if (const std::optional<RigSettings> rig = rigSettingsFrom(settings)) {
        hamlib_->use(rig);
        key = hamlib_;
    } else {
        hamlib_->use(std::nullopt);
        // Read after the ports were applied, so this is the line open now; if none opened it is
        // null, and the serial key then drives nothing.
        key = std::make_shared<SerialRadioKey>(context_.serialPorts.tx(), settings.txControl);
    }
    context_.activity.setTxControl(std::move(key), settings.voxReturnTenths);
}

void LinkFeature::showRigProblem(const HamlibRadioKey::Problem& problem)
{
    // A problem queued before stop, or raised by its release of the key, can still arrive here.
    if (stopped_)
        return;
    const char* text = problem.kind == HamlibRadioKey::Problem::Kind::NotReached ? "RIG_NOT_REACHED" : "RIG_NOT_KEYED";
    const Texts& texts = context_.shell.texts;
    context_.shell.dialogs.showError(&context_.shell.window, texts("BOX_ERROR"),
                                     texts.format(text, problem.rig + QStringLiteral(": ") + problem.reason));
}

} // namespace quokka
