// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/SettingsReader.h"

#include "config/ConfigError.h"
#include "config/ConfigFile.h"
#include "config/SecretStore.h"
#include "config/Settings.h"
#include "config/SettingsKeys.h"
#include "config/DeviceEntries.h"

namespace quokka {
namespace {

class KeyTable {
public:
    explicit KeyTable(const IniDocument& document)
        : document_(document)
    {
    }

    bool has(QLatin1String section) const { return document_.hasSection(section); }

    std::optional<QString> raw(QLatin1String section, QLatin1String key) const
    {
        return document_.value(section, key);
    }

    QString text(QLatin1String section, QLatin1String key, const QString& fallback = {}) const
    {
        return raw(section, key).value_or(fallback);
    }

    // Integer and flag keys: a text that is not a whole number counts as missing.
    int number(QLatin1String section, QLatin1String key, int fallback) const
    {
        const std::optional<QString> value = raw(section, key);
        if (!value)
            return fallback;
        bool ok = false;
        const int n = value->toInt(&ok);
        return ok ? n : fallback;
    }

    // The five keys whose default differs when their whole section is missing.
    QString sectionDependent(QLatin1String section, QLatin1String key, const char* withoutSection) const
    {
        return has(section) ? text(section, key) : QString::fromLatin1(withoutSection);
    }

private:
    const IniDocument& document_;
};

qint64 dmrIdFrom(const KeyTable& table)
{
    const std::optional<QString> value = table.raw(ini::kDefaults, ini::kDmrId);
    if (!value)
        return 0;
    bool ok = false;
    const qint64 id = value->toLongLong(&ok);
    if (!ok)
        throw ConfigError(QStringLiteral("The value '%1' of %2 in [%3] is not a whole number")
                              .arg(*value, ini::kDmrId, ini::kDefaults));
    return id;
}

QString firstOrEmpty(const QStringList& entries)
{
    return entries.isEmpty() ? QString() : entries.first();
}

struct Secret {
    QLatin1String key;
    QString Settings::*member;
};

constexpr Secret kSecrets[] = {
    {ini::kCode, &Settings::pass_code},
    {ini::kPasseQSL, &Settings::passeQSL},
    {ini::kPassQRZ, &Settings::passQRZ},
    {ini::kApikeyQRZ, &Settings::apikey_QRZ},
};

// The store first; a key the store has no entry for comes from the file when the file still
// holds it (a file from before the store was used), else from the defaults. When the store
// cannot be asked, nothing is asked again in this read, and a secret the file lacks keeps the
// value in force: after a save that could not reach the store that is the value just saved.
std::optional<QString> readSecrets(const KeyTable& table, Settings& s, SecretStore& secrets)
{
    const Settings defaults;
    std::optional<QString> storeError;
    for (const Secret& secret : kSecrets) {
        if (!storeError) {
            SecretStore::Lookup lookup = secrets.read(secret.key);
            if (lookup.value) {
                s.*secret.member = *lookup.value;
                continue;
            }
            storeError = lookup.error;
        }
        if (const std::optional<QString> fromFile = table.raw(ini::kDefaults, secret.key))
            s.*secret.member = *fromFile;
        else if (!storeError)
            s.*secret.member = defaults.*secret.member;
    }
    return storeError;
}

} // namespace

SettingsReader::ReadResult SettingsReader::readSettings(ConfigFile& file, Settings& inOut, const DeviceLists& devices,
                                                      SecretStore& secrets)
{
    file.read();
    return apply(file.document(), inOut, devices, secrets);
}

SettingsReader::ReadResult SettingsReader::apply(const IniDocument& document, Settings& inOut,
                                                 const DeviceLists& devices, SecretStore& secrets)
{
    const KeyTable table(document);
    const Settings defaults;
    Settings s = inOut;

    // [DEFAULTS]
    s.my_call = table.text(ini::kDefaults, ini::kMyCall, defaults.my_call);
    s.dmrid = dmrIdFrom(table);
    s.message = table.text(ini::kDefaults, ini::kMessage);
    s.master = table.sectionDependent(ini::kDefaults, ini::kMaster, kDefaultMasterHost);
    s.alway_on_top = table.number(ini::kDefaults, ini::kAlwayOnTop, defaults.alway_on_top);
    s.beep = table.number(ini::kDefaults, ini::kBeep, defaults.beep);
    s.invar = table.text(ini::kDefaults, ini::kInIndex, firstOrEmpty(devices.inputs));
    s.outvar = table.text(ini::kDefaults, ini::kOutIndex, firstOrEmpty(devices.outputs));
    s.usereQSL = table.text(ini::kDefaults, ini::kUsereQSL);
    s.qtheQSL = table.text(ini::kDefaults, ini::kQtheQSL);
    s.userQRZ = table.text(ini::kDefaults, ini::kUserQRZ);
    s.lang_seteo = table.text(ini::kDefaults, ini::kLanguage, defaults.lang_seteo);
    s.loc_seteo = table.text(ini::kDefaults, ini::kLocation, defaults.loc_seteo);
    s.wine_seteo = table.text(ini::kDefaults, ini::kWine, defaults.wine_seteo);

    // [RXCTRL]
    s.rxctrl_seteo = table.text(ini::kRxCtrl, ini::kRxCtrlKey, defaults.rxctrl_seteo);
    s.threshold_seteo = table.number(ini::kRxCtrl, ini::kVoxThreshold, defaults.threshold_seteo);
    s.delay_seteo = table.number(ini::kRxCtrl, ini::kVoxDelay, defaults.delay_seteo);
    s.return_seteo = table.number(ini::kRxCtrl, ini::kVoxReturn, defaults.return_seteo);
    s.rxctrl_port_seteo = table.text(ini::kRxCtrl, ini::kPortcom);

    // [TXCTRL]
    s.txctrl_seteo = table.text(ini::kTxCtrl, ini::kTxCtrlKey, defaults.txctrl_seteo);
    s.key_ptt = table.number(ini::kTxCtrl, ini::kKeyPtt, defaults.key_ptt);
    s.txctrl_port_seteo = table.text(ini::kTxCtrl, ini::kPortcom);
    s.txctrl_tot = table.text(ini::kTxCtrl, ini::kTot, defaults.txctrl_tot);

    // [AUTO]
    s.chkbox_auto_seteo = table.number(ini::kAuto, ini::kChkboxAuto, defaults.chkbox_auto_seteo);
    s.room_auto_seteo = table.text(ini::kAuto, ini::kRoom);
    s.alarms = table.text(ini::kAuto, ini::kAlarms);

    // [SCAN]: a missing key gives an empty list, an empty value keeps the list in force.
    if (const std::optional<QString> rooms = table.raw(ini::kScan, ini::kRooms)) {
        if (!rooms->isEmpty())
            s.scanneo_room_list = rooms->split(QLatin1Char(','));
    } else {
        s.scanneo_room_list.clear();
    }

    // [APRS]
    s.chkbox_aprs_seteo = table.number(ini::kAprs, ini::kChkboxAprs, defaults.chkbox_aprs_seteo);
    s.aprshost = table.sectionDependent(ini::kAprs, ini::kHost, kDefaultAprsHost);
    s.aprsport = table.sectionDependent(ini::kAprs, ini::kPort, kDefaultAprsPort);
    s.aprslat = table.sectionDependent(ini::kAprs, ini::kLatitude, kDefaultAprsPosition);
    s.aprslon = table.sectionDependent(ini::kAprs, ini::kLongitude, kDefaultAprsPosition);
    s.aprssid = table.text(ini::kAprs, ini::kSsid, defaults.aprssid);
    s.aprs_interval_tot = table.text(ini::kAprs, ini::kInterval, defaults.aprs_interval_tot);

    // [DEVELOPER]
    s.dev_callsigns = table.text(ini::kDeveloper, ini::kDevCallsigns, QString());
    s.hidden_master = table.text(ini::kDeveloper, ini::kHiddenMaster, QString());
    s.devtest_callsign = table.text(ini::kDeveloper, ini::kDevtestCallsign, QString());

    ReadResult result;
    result.secretStoreError = readSecrets(table, s, secrets);

    // Derived values.
    s.callsign = s.my_call;
    if (!s.message.isEmpty())
        s.mensaje = s.message;
    s.ip_address = s.master;
    s.device_in = deviceNumber(s.invar);
    s.device_out = deviceNumber(s.outvar);
    if (!s.alarms.isEmpty()) {
        QStringList callsigns = s.alarms.split(QLatin1Char(','));
        callsigns.removeDuplicates();
        s.alarms_callsign = callsigns;
    }

    inOut = std::move(s);
    return result;
}

} // namespace quokka
