// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/SettingsWriter.h"

#include "config/ConfigFile.h"
#include "config/IniDocument.h"
#include "config/SecretStore.h"
#include "config/Settings.h"
#include "config/SettingsKeys.h"

namespace quokka {
namespace {

bool isSerial(const QString& control)
{
    return control.startsWith(QLatin1String("Serial"));
}

} // namespace

SettingsWriter::SaveResult SettingsWriter::save(ConfigFile& file, const Settings& values, SecretStore& secrets)
{
    // Edited on a copy: when the file cannot be written, the document in force stays as it was.
    IniDocument document = file.document();
    for (QLatin1String section : {ini::kDefaults, ini::kRxCtrl, ini::kTxCtrl, ini::kAuto, ini::kIdentif,
                                  ini::kScan, ini::kAprs})
        document.addSection(section);

    const auto set = [&document](QLatin1String section, QLatin1String key, const QString& value) {
        document.setValue(section, key, value);
    };
    const auto number = [](qint64 n) { return QString::number(n); };

    // In this order: it is the order of the keys in a newly written file. The credentials have no
    // place here because they never reach the file.
    set(ini::kDefaults, ini::kMyCall, values.my_call);
    set(ini::kDefaults, ini::kDmrId, number(values.dmrid));
    set(ini::kDefaults, ini::kMessage, values.message);
    set(ini::kDefaults, ini::kMaster, values.master);
    set(ini::kDefaults, ini::kAlwayOnTop, number(values.alway_on_top));
    set(ini::kDefaults, ini::kBeep, number(values.beep));
    set(ini::kDefaults, ini::kInIndex, values.invar);
    set(ini::kDefaults, ini::kOutIndex, values.outvar);
    set(ini::kDefaults, ini::kUsereQSL, values.usereQSL);
    set(ini::kDefaults, ini::kQtheQSL, values.qtheQSL);
    set(ini::kDefaults, ini::kUserQRZ, values.userQRZ);
    set(ini::kDefaults, ini::kLanguage, values.lang_seteo);
    set(ini::kDefaults, ini::kLocation, values.loc_seteo);

    set(ini::kRxCtrl, ini::kRxCtrlKey, values.rxctrl_seteo);
    set(ini::kRxCtrl, ini::kVoxThreshold, number(values.threshold_seteo));
    set(ini::kRxCtrl, ini::kVoxDelay, number(values.delay_seteo));
    set(ini::kRxCtrl, ini::kVoxReturn, number(values.return_seteo));
    set(ini::kRxCtrl, ini::kPortcom, isSerial(values.rxctrl_seteo) ? values.rxctrl_port_seteo : QString());

    set(ini::kTxCtrl, ini::kTxCtrlKey, values.txctrl_seteo);
    set(ini::kTxCtrl, ini::kKeyPtt, number(values.key_ptt));
    set(ini::kTxCtrl, ini::kPortcom, isSerial(values.txctrl_seteo) ? values.txctrl_port_seteo : QString());
    set(ini::kTxCtrl, ini::kTot, values.txctrl_tot);

    set(ini::kAuto, ini::kChkboxAuto, number(values.chkbox_auto_seteo));
    set(ini::kAuto, ini::kRoom, values.room_auto_seteo.trimmed());

    set(ini::kAprs, ini::kChkboxAprs, number(values.chkbox_aprs_seteo));
    set(ini::kAprs, ini::kHost, values.aprshost.trimmed());
    set(ini::kAprs, ini::kPort, values.aprsport.trimmed());
    set(ini::kAprs, ini::kLatitude, values.aprslat.trimmed());
    set(ini::kAprs, ini::kLongitude, values.aprslon.trimmed());
    set(ini::kAprs, ini::kSsid, values.aprssid.trimmed());
    set(ini::kAprs, ini::kInterval, values.aprs_interval_tot.trimmed());

    const std::pair<QLatin1String, const QString*> credentials[] = {
        {ini::kCode, &values.pass_code},
        {ini::kPasseQSL, &values.passeQSL},
        {ini::kPassQRZ, &values.passQRZ},
        {ini::kApikeyQRZ, &values.apikey_QRZ},
    };
    // Out of the file whatever the store says: a file from before the store was used may still
    // hold them, and they must not stay in clear text.
    for (const auto& [key, value] : credentials)
        document.removeKey(ini::kDefaults, key);

    file.writeDocument(std::move(document));

    // Once the store has failed it is not asked again, so an absent store costs one wait, not four.
    SaveResult result;
    for (const auto& [key, value] : credentials) {
        result.secretStoreError = secrets.write(key, *value);
        if (result.secretStoreError)
            break;
    }
    return result;
}

bool SettingsWriter::restartNeeded(const Settings& before, const Settings& after)
{
    return before.loc_seteo != after.loc_seteo || before.lang_seteo != after.lang_seteo
        || before.chkbox_aprs_seteo != after.chkbox_aprs_seteo;
}

} // namespace quokka
