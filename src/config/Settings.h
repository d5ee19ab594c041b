// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quokka {

// Defaults that the file cannot name because their key or section is missing.
inline constexpr char kDefaultMasterHost[] = "master.quokka.network"; // no [DEFAULTS] section
inline constexpr char kDefaultAprsHost[] = "rotate.aprs2.net";       // no [APRS] section
inline constexpr char kDefaultAprsPort[] = "14580";                  // no [APRS] section
inline constexpr char kDefaultAprsPosition[] = "0.0";                // no [APRS] section
inline constexpr char kDefaultAccessCode[] = "1234";                 // `code` nowhere to be found

// Every value of config.ini the client uses, typed, with the values derived from them after each
// read. Defaults are those of a key missing from the file. Filled by SettingsReader::readSettings;
// a read updates an existing Settings in place, because a few values (the room message, the scan
// list, the watched callsigns) keep their old value when the key is empty. The push-to-talk and
// keying modes stay the texts the file and the choosers use: a value the choosers do not offer (a
// hand-edited file) is shown and saved back as it is, never silently changed.
struct Settings {
    // [DEFAULTS]
    QString callsign = QStringLiteral("NOCALL"); // `myCall`
    qint64 dmrId = 0;
    QString message;                   // the room message as the file holds it
    QString accessCode = QString::fromLatin1(kDefaultAccessCode); // `code`, a secret
    QString master;                    // host of the master (missing section: the network's default master)
    bool alwaysOnTop = false;
    bool beep = false;                 // the end beep after a received transmission
    QString inputDevice;               // `in_index`, "N:name" or empty
    QString outputDevice;              // `out_index`
    QString eqslUser;
    QString eqslPassword;              // secret
    QString eqslQth;
    QString qrzUser;
    QString qrzPassword;               // secret
    QString qrzApiKey;                 // secret
    QString language = QStringLiteral("Spanish");
    QString location = QStringLiteral("Argentina");
    bool noSerialDiscovery = false;    // `wine` = 1
    bool desktopNotifications = true;  // `notifications`: alarms and APRS messages while the window is not active

    // [RXCTRL]
    QString rxControl = QStringLiteral("Manual"); // "Manual", "VOX" or "Serial CD|CTS|DSR"
    int voxThreshold = 200;            // RMS
    int voxDelay = 50;                 // frames of 20 ms
    int voxReturnTenths = 5;           // `vox_return`, tenths of a second
    QString rxPort;
    bool rxLevelling = true;           // `rx_level`: every talker brought to one loudness

    // [TXCTRL]
    QString txControl = QStringLiteral("Manual"); // "Manual", "Serial RTS", "Serial DTR", "Hamlib CAT" or "Hamlib CM108"
    bool ctrlKeyPtt = false;           // `key_ptt`: the in-window key toggles push-to-talk
    QString pttKey = QStringLiteral("Ctrl"); // `ptt_key`: that key's name (PttKey)
    bool globalPtt = false;            // `global_ptt`: the desktop's global shortcut, held to talk
    QString txPort;
    int transmitTimeoutSeconds = 180;  // `tot`
    bool txHighPass = true;            // `tx_highpass`: the cleaning of captured voice, stage by stage
    bool txNoiseSuppression = true;    // `tx_denoise`
    bool txGainControl = true;         // `tx_agc`
    // The rig keyed through Hamlib (the two "Hamlib" modes). `rig_model`: Hamlib's model number
    // (2 is a running rigctld). `rig_port`: a serial device, rigctld's host:port, or for CM108 the
    // hidraw device; empty is Hamlib's own default. `rig_speed`: baud, 0 is the rig's default.
    int rigModel = 2;
    QString rigPort;
    int rigSpeed = 0;

    // [AUTO]
    bool autoConnect = false;          // `chkbox_auto`
    QString autoConnectRoom;           // `room`
    QString alarms;                    // the raw comma-separated text

    // [SCAN]
    QStringList scanRooms;

    // [MONITOR]: the entries chosen in the Monitor's country filter (without the filter's leading
    // blank). A file without the key is a newcomer's: every transmission is shown.
    QStringList monitorCountries = {QStringLiteral("ALL")};

    // [APRS]: texts as typed; their readers decide what is usable.
    bool aprsOn = false;               // `chkbox_aprs`
    QString aprsHost;
    QString aprsPort;
    QString aprsLatitude;
    QString aprsLongitude;
    QString aprsSsid = QStringLiteral("11");
    QString aprsInterval = QStringLiteral("300"); // seconds

    // [DEVELOPER] (read only; empty: nobody is privileged)
    QString developerCallsigns;        // comma-separated callsigns that see every master
    QString hiddenMaster;              // display name of a master the others do not see
    QString devtestCallsign;           // the callsign offered the DEVTEST room

    // Derived after each read.
    QString roomMessage;               // `message` when not empty, else kept
    std::optional<int> inputDeviceNumber;  // number before the first ':' of inputDevice; none = system default
    std::optional<int> outputDeviceNumber;
    // Distinct callsigns of `alarms` (order not kept); replaced only when `alarms` is not empty.
    QStringList watchedCallsigns;

    bool operator==(const Settings&) const = default;
};

} // namespace quokka
