// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/ui/StationFeature.h"

#include "base/UiQueue.h"
#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "shell/MainWindow.h"
#include "station/StationLookup.h"
#include "station/ui/StationPanel.h"

namespace quokka {

// Joins the lookup to its panel: callsigns go into the queue, and the results come back through
// the photo handler, which passes them to the panel. The lookup is built first because the panel's
// callback holds a plain pointer to it for finding the page of a clicked station. The other
// methods forward to the lookup or the queue.
StationFeature::StationFeature(const Context& context)
    : queue_(context.queue)
    , lookup_(std::make_unique<StationLookup>(context.paths, context.services, context.shell.texts("NO_ID_CALL"),
                                              context.queue, context.ui))
{
    StationLookup* lookup = lookup_.get();
    panel_ = new StationPanel(context.shell.mainPage, [lookup](const QString& call) { return lookup->qrzPage(call); },
                              &context.shell.window);
    context.ui.setPhotoHandler([panel = panel_](const PhotoMessage& message) { panel->show(message); });
}

StationFeature::~StationFeature() = default;

void StationFeature::apply(const Settings& settings)
{
    lookUp(settings.callsign);
}

void StationFeature::start()
{
    // The thread has to be started first: without a worker the download request below would return
    // false and fetch nothing.
    lookup_->start();
    lookup_->downloadUserFileIfMissing();
}

void StationFeature::stop()
{
    lookup_->stop();
}

void StationFeature::lookUp(const QString& call)
{
    queue_.push({call, QString()});
}

QString StationFeature::knownName(const QString& call) const
{
    const std::optional<RadioIdEntry> entry = lookup_->radioIdEntry(call);
    // An entry whose name is only blanks gives the same empty text as no entry.
    return entry ? entry->wholeName.trimmed() : QString();
}

} // namespace quokka
