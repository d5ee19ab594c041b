// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/ui/StationPanel.h"

#include "shell/MainPage.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPixmap>
#include <QUrl>

namespace quokka {

// Shows lookup results on the main page and remembers in shown_ whose they are. A full message
// replaces picture, texts and flag; a click on the picture then opens the page of the callsign in
// shown_.
StationPanel::StationPanel(MainPage& page, std::function<QUrl(const QString&)> qrzPage, QObject* parent)
    : QObject(parent), page_(page), qrzPage_(std::move(qrzPage))
{
    connect(&page_, &MainPage::pictureClicked, this, &StationPanel::openQrzPage);
}

void StationPanel::show(const PhotoMessage& message)
{
    if (message.pictureOnly) {
        // If a late picture for one station arrives when another is already shown, it is dropped;
        // a null picture does not wipe the one on display.
        if (message.callsign == shown_ && !message.picture.isNull())
            page_.showPicture(QPixmap::fromImage(message.picture));
        return;
    }
    // The QRZ picture
    page_.showPicture(QPixmap::fromImage(message.picture));
    shown_ = message.callsign;
    page_.showStation(message.callsign, message.dmrId, message.fullName, message.street);
    // The flag
    if (message.flag.isNull())
        page_.clearFlag();
    else
        page_.showFlag(QPixmap::fromImage(message.flag));
}

void StationPanel::openQrzPage()
{
    if (shown_.isEmpty())
        return;
    const QUrl page = qrzPage_(shown_);
    // The page is empty for callsigns that have none, such as ".", and the click then does
    // nothing.
    if (!page.isEmpty())
        QDesktopServices::openUrl(page);
}

} // namespace quokka
