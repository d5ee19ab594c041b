// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/LogbookWiring.h"

#include "shell/ClickableLabel.h"
#include "shell/MainPage.h"
#include "shell/MainWindow.h"
#include "config/Settings.h"
#include "settings/ui/PlatformsPage.h"
#include "logbook/LogbookDb.h"
#include "logbook/UploadAccounts.h"
#include "logbook/UploadEndpoints.h"
#include "logbook/ui/LogbookPage.h"
#include "monitor/ui/CallsignMenu.h"
#include "monitor/ui/TransmissionLogView.h"

#include <QDesktopServices>
#include <QLineEdit>

namespace quokka {

// Builds the logbook's database object and page, puts the page on the window's Logbook tab and
// connects two ways of adding a contact: a click on the main page's callsign label and the
// callsign menu of the transmission log. Both look up the first name for the callsign and hand the
// pair to the page. Construction only connects things; startUp() is a separate later step that
// goes straight to the page.
LogbookWiring::LogbookWiring(const Context& context)
    : db_(std::make_unique<LogbookDb>(LogbookDb::fileIn(context.databaseDir)))
{
    // The uploads check what the Platforms page holds right now, saved or not.
    auto accounts = [page = &context.platforms, settings = &context.settings] {
        // Runs anew on each call through pointers to the page and the settings, so both must
        // outlive the logbook page. The QRZ API key is passed twice, as typed and as saved,
        // because the two differ until a Save.
        UploadAccounts a;
        a.myCall = settings->my_call;
        a.eqslUser = page->eqslUserEdit()->text();
        a.eqslPassword = page->eqslPasswordEdit()->text();
        a.eqslQthNickname = page->eqslQthEdit()->text();
        a.qrzUser = page->qrzUserEdit()->text();
        a.qrzPassword = page->qrzPasswordEdit()->text();
        a.qrzApiKeyField = page->qrzApiKeyEdit()->text();
        a.qrzApiKeySaved = settings->apikey_QRZ;
        return a;
    };
    page_ = new LogbookPage(context.texts, context.dialogs, *db_, context.toast, accounts, context.network,
                            UploadEndpoints::fromServices(context.services));
    context.window.setPage(MainWindow::TabLogbook, page_);

    MainPage* mainPage = &context.mainPage;
    QObject::connect(mainPage, &MainPage::callClicked, page_,
                     [page = page_, mainPage, firstName = context.knownFirstName] {
                         // The callsign is read from the label at the moment of the click, so the
                         // contact matches what is on screen.
                         const QString call = mainPage->callLabel()->text();
                         page->clickAddLogbook(call, firstName(call));
                     });
    new CallsignMenu(context.log, context.texts, context.services,
                     {[](const QUrl& address) { QDesktopServices::openUrl(address); },
                      [page = page_, firstName = context.knownFirstName](const QString& call) {
                          page->quickAdd(call, firstName(call));
                      }});
}

LogbookWiring::~LogbookWiring() = default;

void LogbookWiring::startUp()
{
    page_->startUp();
}

} // namespace quokka
