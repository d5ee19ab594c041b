// SPDX-License-Identifier: GPL-3.0-or-later
#include "logbook/ui/LogbookFeature.h"

#include "config/Settings.h"
#include "config/SettingsStore.h"
#include "logbook/LogbookDb.h"
#include "logbook/UploadAccounts.h"
#include "logbook/UploadEndpoints.h"
#include "logbook/ui/LogbookPage.h"
#include "shell/MainPage.h"
#include "shell/MainWindow.h"

namespace quokka {

// Connects the logbook to the rest of the program: it opens the way to the database file, builds
// the page over it and places the page in the main window. A callsign clicked on the main page, or
// passed to quickAdd(), is completed with the name from knownName_ and handed to the page. The
// list stays unfilled until start() is called.
LogbookFeature::LogbookFeature(const Context& context)
    : knownName_(context.knownName)
    , db_(std::make_unique<LogbookDb>(LogbookDb::fileIn(context.databaseDir)))
{
    // The uploads check what the Platforms page holds right now, saved or not.
    auto accounts = [store = &context.settings, draft = context.draft] {
        // Runs at each request for the accounts, so it sees the settings of that moment. The store
        // is held by pointer and must outlive the page.
        const Settings& inForce = store->current();
        const Settings edited = draft();
        UploadAccounts a;
        a.myCall = inForce.callsign;
        a.eqslUser = edited.eqslUser;
        a.eqslPassword = edited.eqslPassword;
        a.eqslQthNickname = edited.eqslQth;
        a.qrzUser = edited.qrzUser;
        a.qrzPassword = edited.qrzPassword;
        a.qrzApiKeyField = edited.qrzApiKey;
        a.qrzApiKeySaved = inForce.qrzApiKey;
        return a;
    };
    page_ = new LogbookPage(context.shell.texts, context.shell.dialogs, *db_, context.shell.toast, accounts, context.network,
                            UploadEndpoints::fromServices(context.services));
    context.shell.window.setPage(MainWindow::TabLogbook, page_);

    // With page_ as the context object, the connection ends when the page is destroyed.
    QObject::connect(&context.shell.mainPage, &MainPage::callClicked, page_,
                     [this](const QString& call) { page_->clickAddLogbook(call, knownName_(call)); });
}

LogbookFeature::~LogbookFeature() = default;

void LogbookFeature::start()
{
    page_->startUp();
}

void LogbookFeature::quickAdd(const QString& call)
{
    page_->quickAdd(call, knownName_(call));
}

} // namespace quokka
