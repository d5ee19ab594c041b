// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/StationFileControls.h"

#include "shell/Dialogs.h"
#include "shell/Toast.h"
#include "config/lang/Texts.h"
#include "settings/ui/GeneralPage.h"
#include "station/StationLookup.h"

#include <QPushButton>

namespace quokka {

StationFileControls::StationFileControls(StationLookup& lookup, GeneralPage& page, Toast& toast, Dialogs& dialogs,
                                         const Texts& texts, QWidget* dialogParent, QObject* parent)
    : QObject(parent), lookup_(lookup), page_(page), toast_(toast), dialogs_(dialogs),
      updatedText_(texts("POPUP_UPDATE_FILE_IDS")), errorTitle_(texts("BOX_ERROR")),
      dialogParent_(dialogParent)
{
    connect(&page_, &GeneralPage::queryDmrIdRequested, &lookup_, &StationLookup::queryDmrId);
    connect(&lookup_, &StationLookup::dmrIdsFound, &page_, &GeneralPage::setDmrIds);
    connect(&page_, &GeneralPage::updateIdsRequested, this, &StationFileControls::updateUserIds);
    // Any download, the one at start-up included, keeps the button off until it ends: two at once
    // would write the same temporary file.
    connect(&lookup_, &StationLookup::userFileDownloadStarted, this, [this] { page_.updateIdsButton()->setEnabled(false); });
    connect(&lookup_, &StationLookup::userFileDownloadFinished, this, &StationFileControls::onDownloadFinished);
    if (lookup_.isDownloading())
        page_.updateIdsButton()->setEnabled(false);
}

void StationFileControls::updateUserIds()
{
    page_.updateIdsButton()->setEnabled(false);
    if (!lookup_.downloadUserFileAgain() && !lookup_.isDownloading())
        page_.updateIdsButton()->setEnabled(true);
}

void StationFileControls::onDownloadFinished(bool ok, const QString& error)
{
    page_.updateIdsButton()->setEnabled(true);
    if (ok)
        toast_.showToast(updatedText_, Qt::blue, 150);
    else
        dialogs_.showError(dialogParent_, errorTitle_, error);
}

} // namespace quokka
