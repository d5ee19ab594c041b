// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/ui/LinkFeature.h"

#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "link/ActivityState.h"
#include "link/LinkController.h"
#include "link/SerialControlPorts.h"
#include "link/ui/LinkPresenter.h"
#include "shell/Dialogs.h"
#include "shell/MainWindow.h"
#include "shell/TransmitBar.h"

namespace quokka {

LinkFeature::LinkFeature(Context context) : context_(std::move(context))
{
    presenter_ = new LinkPresenter({context_.shell, context_.link, context_.activityTimer, context_.meter,
                                    context_.ownCallsign, context_.closeProgram},
                                   &context_.shell.window);
    QObject::connect(&context_.shell.transmitBar, &TransmitBar::muteClicked, &context_.shell.window,
                     [this] { toggleMute(); });
}

LinkFeature::~LinkFeature() = default;

void LinkFeature::apply(const Settings& settings)
{
    context_.link.applySettings(settings);
    applySerialControl(settings);
    if (settings.autoConnect)
        context_.link.autoStart([] {});
}

void LinkFeature::toggleMute()
{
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
    context_.activity.setTxControl(TxControlLine(context_.serialPorts.tx(), settings.txControl),
                                   settings.voxReturnTenths);
}

} // namespace quokka
