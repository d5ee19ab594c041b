// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quokka {

// What the exports and uploads need from the settings, taken at the moment a button is pressed.
// The account checks and the eQSL request use what the settings page's fields hold right now (an
// unsaved edit counts); the QRZ request sends the API key as last loaded or saved.
struct UploadAccounts {
    QString myCall;            // station_callsign of every exported record (setting myCall)
    QString eqslUser;          // field usereQSL
    QString eqslPassword;      // field passeQSL
    QString eqslQthNickname;   // field qtheQSL
    QString qrzUser;           // field userQRZ (only tested for presence)
    QString qrzPassword;       // field passQRZ (only tested for presence)
    QString qrzApiKeyField;    // field apikey_QRZ, for the check
    QString qrzApiKeySaved;    // setting apikey_QRZ, sent with each record

    // More than 3 characters in both user and password.
    bool eqslConfigured() const { return eqslUser.size() > 3 && eqslPassword.size() > 3; }
    // More than 3 characters in user and password, more than 10 in the API key field.
    bool qrzConfigured() const
    {
        return qrzUser.size() > 3 && qrzPassword.size() > 3 && qrzApiKeyField.size() > 10;
    }
};

} // namespace quokka
