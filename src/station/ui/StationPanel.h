// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/UiQueue.h"

#include <QObject>
#include <QString>
#include <functional>

class QUrl;

namespace quokka {

class MainPage;

// The station panel's side of the lookup: the QRZ picture and the flag for every "photo"
// message the UI queue hands over, and openQrzPage.
class StationPanel : public QObject {
    Q_OBJECT
public:
    // `qrzPage` gives the station's QRZ page for a callsign (StationLookup::qrzPage).
    StationPanel(MainPage& page, std::function<QUrl(const QString&)> qrzPage, QObject* parent = nullptr);

    // The UI queue's photo handler: picture, flag, callsign, DMR ID, name and place. A
    // picture-only message changes the picture while its station is the one shown, else nothing.
    void show(const PhotoMessage& message);

    // Opens the shown station's QRZ page in the browser; before any station was shown, nothing.
    void openQrzPage();

    // The callsign belonging to the picture label.
    const QString& shownCallsign() const { return shown_; }

private:
    MainPage& page_;
    std::function<QUrl(const QString&)> qrzPage_;
    QString shown_;
};

} // namespace quokka
