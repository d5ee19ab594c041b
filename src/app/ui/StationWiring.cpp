// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/StationWiring.h"

#include "base/UiQueue.h"
#include "shell/MainPage.h"
#include "shell/MainWindow.h"
#include "link/LinkController.h"
#include "transmit/PushToTalk.h"
#include "config/lang/Texts.h"
#include "station/StationLookup.h"
#include "app/ui/StationFileControls.h"
#include "station/ui/StationPanel.h"

namespace quokka {

// Creates the station lookup and connects what feeds it and what shows its results. Callsigns from
// the link's new talkers and from own transmissions are pushed into the shared queue, and photo
// messages come back through the UI queue to the panel. Construction starts nothing; start() runs
// the lookup and stop() ends it.
StationWiring::StationWiring(const Context& context)
    : lookup_(std::make_unique<StationLookup>(context.paths, context.services, context.texts("NO_ID_CALL"),
                                              context.queue, context.ui))
{
    // The lambdas below copy this plain pointer, so they must not be called once lookup_ is gone.
    StationLookup* lookup = lookup_.get();
    panel_ = new StationPanel(context.mainPage, [lookup](const QString& call) { return lookup->qrzPage(call); },
                              &context.window);
    // Set during construction, so the handler is in place before start() lets the lookup produce
    // anything.
    context.ui.setPhotoHandler([panel = panel_](const PhotoMessage& message) { panel->show(message); });
    // Every new talker the link reports is looked up (the receive thread only reports it).
    QObject::connect(&context.link, &LinkController::newTalker, lookup,
                     [&queue = context.queue](const QString& call) { queue.push({call, QString()}); });
    // The window is passed twice, as the parent of error boxes and as the QObject parent that
    // deletes this object.
    new StationFileControls(*lookup, context.general, context.toast, context.dialogs, context.texts, &context.window,
                            &context.window);
    // Own transmissions pause the lookups and show the own station at once.
    context.ptt.setLookupHooks({[lookup] { lookup->pause(); },
                                [&queue = context.queue](const QString& call) { queue.push({call, QString()}); },
                                [lookup](const QString& call) { lookup->pauseForOwnTransmission(call); },
                                [lookup] { lookup->resume(); }});
}

StationWiring::~StationWiring() = default;

void StationWiring::start()
{
    lookup_->start();
    lookup_->downloadUserFileIfMissing();
}

void StationWiring::stop()
{
    lookup_->stop();
}

QString StationWiring::knownFirstName(const QString& call) const
{
    // The lookup may have no entry for a callsign. The caller then gets an empty name, the same as
    // for an entry without one.
    const std::optional<RadioIdEntry> entry = lookup_->radioIdEntry(call);
    return entry ? entry->name : QString();
}

} // namespace quokka
