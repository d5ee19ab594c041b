// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/StationFileControls.h"

#include "shell/Dialogs.h"
#include "shell/StatusBar.h"
#include "shell/Toast.h"
#include "config/lang/Texts.h"
#include "settings/ui/GeneralPage.h"
#include "station/StationLookup.h"

#include <QPushButton>
#include <utility>

namespace quokka {

// Links the General page's ID query and update button to the station lookup, and reports how each
// download ends. The button is off while a download runs and comes back on when the lookup reports
// its end. One flag, operatorAsked_, is set when the button starts a download and consumed at its
// end, which decides where a failure is shown.
StationFileControls::StationFileControls(StationLookup& lookup, GeneralPage& page, Toast& toast, StatusBar& statusBar,
                                         Dialogs& dialogs, const Texts& texts, QWidget* dialogParent, QObject* parent)
    : QObject(parent), lookup_(lookup), page_(page), toast_(toast), statusBar_(statusBar), dialogs_(dialogs),
      texts_(texts), dialogParent_(dialogParent)
{
    connect(&page_, &GeneralPage::queryDmrIdRequested, &lookup_, &StationLookup::queryDmrId);
    connect(&lookup_, &StationLookup::dmrIdsFound, &page_, &GeneralPage::setDmrIds);
    connect(&page_, &GeneralPage::updateIdsRequested, this, &StationFileControls::updateUserIds);
    // Any download, the one at start-up included, keeps the button off until it ends: two at once
    // would write the same temporary file.
    connect(&lookup_, &StationLookup::userFileDownloadStarted, this, [this] { page_.updateIdsButton()->setEnabled(false); });
    connect(&lookup_, &StationLookup::userFileDownloadFinished, this, &StationFileControls::onDownloadFinished);
    // A download begun before this object existed has already sent its start signal, so the state
    // is asked for once.
    if (lookup_.isDownloading())
        page_.updateIdsButton()->setEnabled(false);
}

void StationFileControls::updateUserIds()
{
    page_.updateIdsButton()->setEnabled(false);
    // There are three outcomes. A started download is marked as the operator's; if one is already
    // running, the button stays off and that download keeps its own mark; if none runs at all, no
    // end signal will come, so the button is restored here.
    if (lookup_.downloadUserFileAgain())
        operatorAsked_ = true;
    else if (!lookup_.isDownloading())
        page_.updateIdsButton()->setEnabled(true);
}

void StationFileControls::onDownloadFinished(bool ok, const QString& error)
{
    // Reads and clears the flag in one step, on success too, so a later download nobody asked for
    // is not taken for the operator's.
    const bool asked = std::exchange(operatorAsked_, false);
    page_.updateIdsButton()->setEnabled(true);
    if (ok) {
        statusBar_.clearNotice();
        toast_.showToast(texts_("POPUP_UPDATE_FILE_IDS"), Qt::blue, 150);
    } else if (asked) {
        dialogs_.showError(dialogParent_, texts_("BOX_ERROR"), error);
    } else {
        statusBar_.showNotice(texts_.format("STATUS_USER_FILE_FAILED", error));
    }
}

} // namespace quokka
