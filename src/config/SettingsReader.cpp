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
    {ini::kCode, &Settings::accessCode},
    {ini::kPasseQSL, &Settings::eqslPassword},
    {ini::kPassQRZ, &Settings::qrzPassword},
    {ini::kApikeyQRZ, &Settings::qrzApiKey},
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
    // The values leave `inOut` as it was when one cannot be read; the credentials never throw.
    applyValues(document, inOut, devices);
    return applySecrets(document, inOut, secrets);
}

SettingsReader::ReadResult SettingsReader::applySecrets(const IniDocument& document, Settings& inOut,
                                                        SecretStore& secrets)
{
    ReadResult result;
    result.secretStoreError = readSecrets(KeyTable(document), inOut, secrets);
    return result;
}

void SettingsReader::applyValues(const IniDocument& document, Settings& inOut, const DeviceLists& devices)
{
    const KeyTable table(document);
    const Settings defaults;
    Settings s = inOut;

    // [DEFAULTS]
    s.callsign = table.text(ini::kDefaults, ini::kMyCall, defaults.callsign);
    s.dmrId = dmrIdFrom(table);
    s.message = table.text(ini::kDefaults, ini::kMessage);
    s.master = table.sectionDependent(ini::kDefaults, ini::kMaster, kDefaultMasterHost);
    s.alwaysOnTop = table.number(ini::kDefaults, ini::kAlwayOnTop, 0) == 1;
    s.beep = table.number(ini::kDefaults, ini::kBeep, 0) == 1;
    s.inputDevice = table.text(ini::kDefaults, ini::kInIndex, firstOrEmpty(devices.inputs));
    s.outputDevice = table.text(ini::kDefaults, ini::kOutIndex, firstOrEmpty(devices.outputs));
    s.eqslUser = table.text(ini::kDefaults, ini::kUsereQSL);
    s.eqslQth = table.text(ini::kDefaults, ini::kQtheQSL);
    s.qrzUser = table.text(ini::kDefaults, ini::kUserQRZ);
    s.language = table.text(ini::kDefaults, ini::kLanguage, defaults.language);
    s.location = table.text(ini::kDefaults, ini::kLocation, defaults.location);
    s.noSerialDiscovery = table.text(ini::kDefaults, ini::kWine, QStringLiteral("0")) == QLatin1String("1");
    s.desktopNotifications = table.number(ini::kDefaults, ini::kNotifications, 1) == 1;

    // [RXCTRL]
    s.rxControl = table.text(ini::kRxCtrl, ini::kRxCtrlKey, defaults.rxControl);
    s.voxThreshold = table.number(ini::kRxCtrl, ini::kVoxThreshold, defaults.voxThreshold);
    s.voxDelay = table.number(ini::kRxCtrl, ini::kVoxDelay, defaults.voxDelay);
    s.voxReturnTenths = table.number(ini::kRxCtrl, ini::kVoxReturn, defaults.voxReturnTenths);
    s.rxPort = table.text(ini::kRxCtrl, ini::kPortcom);
    s.rxLevelling = table.number(ini::kRxCtrl, ini::kRxLevel, 1) != 0;

    // [TXCTRL]
    s.txControl = table.text(ini::kTxCtrl, ini::kTxCtrlKey, defaults.txControl);
    s.ctrlKeyPtt = table.number(ini::kTxCtrl, ini::kKeyPtt, 0) == 1;
    s.pttKey = table.text(ini::kTxCtrl, ini::kPttKey, defaults.pttKey);
    s.globalPtt = table.number(ini::kTxCtrl, ini::kGlobalPtt, 0) == 1;
    s.txPort = table.text(ini::kTxCtrl, ini::kPortcom);
    s.transmitTimeoutSeconds = table.number(ini::kTxCtrl, ini::kTot, defaults.transmitTimeoutSeconds);
    // Only an explicit 0 turns a cleaning stage off: a file from before them gets them all.
    s.txHighPass = table.number(ini::kTxCtrl, ini::kTxHighPass, 1) != 0;
    s.txNoiseSuppression = table.number(ini::kTxCtrl, ini::kTxDenoise, 1) != 0;
    s.txGainControl = table.number(ini::kTxCtrl, ini::kTxAgc, 1) != 0;
    s.rigModel = table.number(ini::kTxCtrl, ini::kRigModel, defaults.rigModel);
    s.rigPort = table.text(ini::kTxCtrl, ini::kRigPort, defaults.rigPort);
    s.rigSpeed = table.number(ini::kTxCtrl, ini::kRigSpeed, defaults.rigSpeed);

    // [AUTO]
    s.autoConnect = table.number(ini::kAuto, ini::kChkboxAuto, 0) == 1;
    s.autoConnectRoom = table.text(ini::kAuto, ini::kRoom);
    s.alarms = table.text(ini::kAuto, ini::kAlarms);

    // [SCAN]: a missing key gives an empty list, an empty value keeps the list in force.
    if (const std::optional<QString> rooms = table.raw(ini::kScan, ini::kRooms)) {
        if (!rooms->isEmpty())
            s.scanRooms = rooms->split(QLatin1Char(','));
    } else {
        s.scanRooms.clear();
    }

    // [MONITOR]: an empty value is a filter with nothing chosen, a missing key a fresh one.
    if (const std::optional<QString> countries = table.raw(ini::kMonitor, ini::kCountries))
        s.monitorCountries = countries->split(QLatin1Char(','), Qt::SkipEmptyParts);
    else
        s.monitorCountries = defaults.monitorCountries;

    // [APRS]
    s.aprsOn = table.number(ini::kAprs, ini::kChkboxAprs, 0) == 1;
    s.aprsHost = table.sectionDependent(ini::kAprs, ini::kHost, kDefaultAprsHost);
    s.aprsPort = table.sectionDependent(ini::kAprs, ini::kPort, kDefaultAprsPort);
    s.aprsLatitude = table.sectionDependent(ini::kAprs, ini::kLatitude, kDefaultAprsPosition);
    s.aprsLongitude = table.sectionDependent(ini::kAprs, ini::kLongitude, kDefaultAprsPosition);
    s.aprsSsid = table.text(ini::kAprs, ini::kSsid, defaults.aprsSsid);
    s.aprsInterval = table.text(ini::kAprs, ini::kInterval, defaults.aprsInterval);

    // [DEVELOPER]
    s.developerCallsigns = table.text(ini::kDeveloper, ini::kDevCallsigns, QString());
    s.hiddenMaster = table.text(ini::kDeveloper, ini::kHiddenMaster, QString());
    s.devtestCallsign = table.text(ini::kDeveloper, ini::kDevtestCallsign, QString());

    // Derived values.
    if (!s.message.isEmpty())
        s.roomMessage = s.message;
    s.inputDeviceNumber = deviceNumber(s.inputDevice);
    s.outputDeviceNumber = deviceNumber(s.outputDevice);
    if (!s.alarms.isEmpty()) {
        QStringList callsigns = s.alarms.split(QLatin1Char(','));
        callsigns.removeDuplicates();
        s.watchedCallsigns = callsigns;
    }

    inOut = std::move(s);
}

} // namespace quokka
