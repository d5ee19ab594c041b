// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quokka {

// What the settings pages show at the moment Save is pressed, as far as Save checks it.
struct SaveForm {
    QString rxCtrl;
    QString rxPort;
    QString txCtrl;
    QString txPort;
    bool autoStart = false;
    QString autoRoom;
    bool aprsOn = false;
    QString aprsHost;
    QString aprsPort;
    QString aprsLatitude;
    QString aprsLongitude;
    QString aprsInterval;
};

// The first check that fails, in the order Save makes them. Nothing else is validated: callsign,
// code, DMR ID, SSID and the numbers are stored as they stand.
enum class SaveProblem {
    None,
    RxPortMissing,   // RXCTRL_NOT_COMPORT, focus on the RX port chooser
    TxPortMissing,   // TXCTRL_NOT_COMPORT, focus on the TX port chooser
    AutoRoomMissing, // AUTO_NOT_ROOM, focus on the auto-start room chooser
    AprsIncomplete,  // APRS_NOT_SETUP, the APRS page is shown
};

SaveProblem validateSave(const SaveForm& form);

// The interface-text key of a problem's message.
const char* saveProblemTextKey(SaveProblem problem);

} // namespace quokka
