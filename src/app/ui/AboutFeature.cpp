// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/AboutFeature.h"

#include "app/VersionCheck.h"
#include "app/ui/AboutPage.h"
#include "base/BuildInfo.h"
#include "config/lang/Texts.h"
#include "shell/Dialogs.h"
#include "shell/MainWindow.h"

namespace quokka {

// Puts the About page into its tab on construction; start() then runs one version check and shows
// an information box if a newer version is found.
AboutFeature::AboutFeature(const Context& context) : context_(context)
{
    context_.shell.window.setPage(MainWindow::TabAbout, new AboutPage(context_.shell.texts));
}

// Defined here, where VersionCheck is a complete type, as the unique_ptr needs to delete it.
AboutFeature::~AboutFeature() = default;

void AboutFeature::start()
{
    versionCheck_ = std::make_unique<VersionCheck>(context_.network, context_.services, clientVersion());
    // Connected before the query starts, so the answer cannot be missed.
    QObject::connect(versionCheck_.get(), &VersionCheck::newerVersion, &context_.shell.window, [this](const QString& version) {
        context_.shell.dialogs.showInfo(&context_.shell.window, context_.shell.texts("BOX_INFO"), context_.shell.texts.format("VERSION_NEW", version));
    });
    versionCheck_->queryVersion();
}

void AboutFeature::stop()
{
    // Without an earlier start() there is no check to stop.
    if (versionCheck_)
        versionCheck_->stop();
}

} // namespace quokka
