// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/SettingsFeature.h"

#include "audio/AudioDevices.h"
#include "audio/AudioSystem.h"
#include "config/ConfigError.h"
#include "config/Settings.h"
#include "config/SettingsStore.h"
#include "config/lang/Texts.h"
#include "settings/ui/GeneralPage.h"
#include "settings/ui/SettingsPage.h"
#include "shell/Dialogs.h"
#include "shell/MainWindow.h"
#include "shell/Toast.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

namespace quokka {

SettingsFeature::SettingsFeature(const Context& context) : context_(context)
{
    page_ = new SettingsPage(context_.shell.texts, context_.settings.devices(), context_.serialPortNames);
    context_.shell.window.setPage(MainWindow::TabSettings, page_);
    page_->load(context_.settings.current());
    QObject::connect(page_, &SettingsPage::saveRequested, page_, [this] { save(); });
    // The operator asked for the save, so the store's answer, however late, gets a box.
    QObject::connect(&context_.settings, &SettingsStore::credentialsNotStored, page_, [this](const QString& error) {
        context_.shell.dialogs.showError(&context_.shell.window, context_.shell.texts("BOX_ERROR"),
                                         context_.shell.texts("SECRETS_NOT_STORED") + QStringLiteral("\n\n") + error);
    });
}

void SettingsFeature::apply(const Settings& settings)
{
    // The first time is the start-up, which the pages were built with.
    if (!startedUp_) {
        startedUp_ = true;
        return;
    }
    page_->applyReloaded(settings);
    page_->general()->showMaster(settings.master);
}

void SettingsFeature::tabShown(int tab)
{
    if (tab != MainWindow::TabSettings || listingDevices_)
        return;
    listingDevices_ = true;
    // While a stream is open (a session, an alarm sounding) the lists stay as they are; the next
    // opening of the tab tries again.
    auto* watcher = new QFutureWatcher<std::optional<DeviceLists>>(page_);
    QObject::connect(watcher, &QFutureWatcherBase::finished, page_, [this, watcher] {
        listingDevices_ = false;
        if (const std::optional<DeviceLists> devices = watcher->result())
            page_->general()->offerDevices(*devices);
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run([]() -> std::optional<DeviceLists> {
        if (!AudioSystem::rescanDevices())
            return std::nullopt;
        return discoverDevices();
    }));
}

Settings SettingsFeature::draft() const
{
    return page_->valuesToStore(context_.settings.current());
}

void SettingsFeature::offerMasters(const MasterList& masters)
{
    const Settings& settings = context_.settings.current();
    page_->general()->setMasters(masters, settings.master);
}

void SettingsFeature::save()
{
    if (!page_->validate(context_.shell.dialogs))
        return;

    SettingsStore::SaveOutcome saved;
    try {
        saved = context_.settings.save(draft());
    } catch (const ConfigError& error) {
        // Nothing was replaced: the file on disk is still the old one, and so are the settings.
        context_.shell.dialogs.showError(&context_.shell.window, context_.shell.texts("BOX_ERROR"), error.description());
        return;
    }
    if (saved.restartNeeded)
        context_.shell.toast.showToast(context_.shell.texts("POPUP_SETTING_RESET"), Qt::red, 170);
    if (saved.rereadError) {
        context_.endOnUnreadableFile(context_.settings.invalidFileMessage(*saved.rereadError));
        return;
    }
    context_.settings.announce();
    context_.shell.window.selectTab(MainWindow::TabMain);
}

} // namespace quokka
