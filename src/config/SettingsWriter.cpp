// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/SettingsWriter.h"

#include "config/ConfigFile.h"
#include "config/IniDocument.h"
#include "config/SecretStore.h"
#include "config/Settings.h"
#include "config/SettingsKeys.h"

namespace quokka {
namespace {

// Puts the settings into config.ini and the credentials into the secret store, and tells whether a
// change needs a restart. Both functions that change the file edit a copy of its document and hand
// that over in one write. A full save writes the plain values, then stores the credentials, then
// removes from the file only those the store accepted. SettingsStore uses the file steps
// separately, because it sends the credentials to the store without waiting.
bool isSerial(const QString& control)
{
    // Case-sensitive prefix test: "Serial RTS" passes, "serial" does not. For any other control
    // the port is saved as empty text.
    return control.startsWith(QLatin1String("Serial"));
}

} // namespace

void SettingsWriter::write(ConfigFile& file, const Settings& values)
{
    // Edited on a copy: when the file cannot be written, the document in force stays as it was.
    IniDocument document = file.document();
    // [IDENTIF] and [SCAN] are added here but get no key below; scan rooms, alarms and monitor
    // countries have their own writers in SettingsStore, and the copy carries their present values
    // through.
    for (QLatin1String section : {ini::kDefaults, ini::kRxCtrl, ini::kTxCtrl, ini::kAuto, ini::kIdentif,
                                  ini::kScan, ini::kAprs})
        document.addSection(section);

    // Holds the copy by reference, so every call must come before the document is moved away at
    // the end.
    const auto set = [&document](QLatin1String section, QLatin1String key, const QString& value) {
        document.setValue(section, key, value);
    };
    // Flags pass through here too: true becomes "1" and false "0", the forms the reader tests for.
    // The 64-bit parameter keeps a large dmrId whole.
    const auto number = [](qint64 n) { return QString::number(n); };

    // In this order: it is the order of the keys in a newly written file. The credentials have no
    // place here because they never reach the file.
    set(ini::kDefaults, ini::kMyCall, values.callsign);
    set(ini::kDefaults, ini::kDmrId, number(values.dmrId));
    set(ini::kDefaults, ini::kMessage, values.message);
    set(ini::kDefaults, ini::kMaster, values.master);
    set(ini::kDefaults, ini::kAlwayOnTop, number(values.alwaysOnTop));
    set(ini::kDefaults, ini::kBeep, number(values.beep));
    set(ini::kDefaults, ini::kInIndex, values.inputDevice);
    set(ini::kDefaults, ini::kOutIndex, values.outputDevice);
    set(ini::kDefaults, ini::kUsereQSL, values.eqslUser);
    set(ini::kDefaults, ini::kQtheQSL, values.eqslQth);
    set(ini::kDefaults, ini::kUserQRZ, values.qrzUser);
    set(ini::kDefaults, ini::kLanguage, values.language);
    set(ini::kDefaults, ini::kLocation, values.location);
    set(ini::kDefaults, ini::kNotifications, number(values.desktopNotifications));

    set(ini::kRxCtrl, ini::kRxCtrlKey, values.rxControl);
    set(ini::kRxCtrl, ini::kVoxThreshold, number(values.voxThreshold));
    set(ini::kRxCtrl, ini::kVoxDelay, number(values.voxDelay));
    set(ini::kRxCtrl, ini::kVoxReturn, number(values.voxReturnTenths));
    set(ini::kRxCtrl, ini::kPortcom, isSerial(values.rxControl) ? values.rxPort : QString());
    set(ini::kRxCtrl, ini::kRxLevel, number(values.rxLevelling));

    set(ini::kTxCtrl, ini::kTxCtrlKey, values.txControl);
    set(ini::kTxCtrl, ini::kKeyPtt, number(values.ctrlKeyPtt));
    set(ini::kTxCtrl, ini::kPttKey, values.pttKey);
    set(ini::kTxCtrl, ini::kGlobalPtt, number(values.globalPtt));
    set(ini::kTxCtrl, ini::kPortcom, isSerial(values.txControl) ? values.txPort : QString());
    set(ini::kTxCtrl, ini::kTot, number(values.transmitTimeoutSeconds));
    set(ini::kTxCtrl, ini::kTxHighPass, number(values.txHighPass));
    set(ini::kTxCtrl, ini::kTxDenoise, number(values.txNoiseSuppression));
    set(ini::kTxCtrl, ini::kTxAgc, number(values.txGainControl));
    set(ini::kTxCtrl, ini::kRigModel, number(values.rigModel));
    set(ini::kTxCtrl, ini::kRigPort, values.rigPort.trimmed());
    set(ini::kTxCtrl, ini::kRigSpeed, number(values.rigSpeed));

    set(ini::kAuto, ini::kChkboxAuto, number(values.autoConnect));
    set(ini::kAuto, ini::kRoom, values.autoConnectRoom.trimmed());

    set(ini::kAprs, ini::kChkboxAprs, number(values.aprsOn));
    set(ini::kAprs, ini::kHost, values.aprsHost.trimmed());
    set(ini::kAprs, ini::kPort, values.aprsPort.trimmed());
    set(ini::kAprs, ini::kLatitude, values.aprsLatitude.trimmed());
    set(ini::kAprs, ini::kLongitude, values.aprsLongitude.trimmed());
    set(ini::kAprs, ini::kSsid, values.aprsSsid.trimmed());
    set(ini::kAprs, ini::kInterval, values.aprsInterval.trimmed());

    file.writeDocument(std::move(document));
}

// Stops at the first failure and reports the keys stored until then. If the third write fails,
// keys holds code and passeQSL, the error is set, and the fourth is not tried.
SettingsWriter::StoredCredentials SettingsWriter::storeCredentials(const Settings& values, SecretStore& secrets)
{
    const std::pair<QLatin1String, const QString*> credentials[] = {
        {ini::kCode, &values.accessCode},
        {ini::kPasseQSL, &values.eqslPassword},
        {ini::kPassQRZ, &values.qrzPassword},
        {ini::kApikeyQRZ, &values.qrzApiKey},
    };
    StoredCredentials result;
    for (const auto& [key, value] : credentials) {
        // Overwritten on each round, so after a full pass it is empty.
        result.secretStoreError = secrets.write(key, *value);
        if (result.secretStoreError)
            break;
        result.keys << key;
    }
    return result;
}

// Pass only keys the store has accepted: for any other, the file may hold the only lasting copy.
void SettingsWriter::forgetStoredCredentials(ConfigFile& file, const QStringList& keys)
{
    IniDocument document = file.document();
    bool held = false;
    for (const QString& key : keys) {
        // The removal stands left of the || so that it runs for every key; with held first, the
        // keys after the first hit would stay in the file.
        held = document.removeKey(ini::kDefaults, key) || held;
    }
    // With no key removed, the file is not rewritten.
    if (held)
        file.writeDocument(std::move(document));
}

// The file goes first: if writing it throws, the store has not been touched. A store failure is
// returned instead, with the other settings already saved.
SettingsWriter::SaveResult SettingsWriter::save(ConfigFile& file, const Settings& values, SecretStore& secrets)
{
    write(file, values);
    const StoredCredentials stored = storeCredentials(values, secrets);
    // Starts from the document just written, so the new values survive this second write.
    forgetStoredCredentials(file, stored.keys);
    return {stored.secretStoreError};
}

// Needs the settings in force from before the save, so call it before they are replaced. Other
// APRS fields, such as host or port, do not count.
bool SettingsWriter::restartNeeded(const Settings& before, const Settings& after)
{
    return before.location != after.location || before.language != after.language
        || before.aprsOn != after.aprsOn;
}

} // namespace quokka
