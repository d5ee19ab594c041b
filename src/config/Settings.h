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

// Every value read from config.ini, named after the value it is held in, plus the values derived
// from them after each read. Defaults are those of a key missing from the file.
// Filled by SettingsReader::readSettings; a read updates an existing Settings in place, because a
// few values (mensaje, the scan list, the alarm list) keep their old value when the key is empty.
struct Settings {
    // [DEFAULTS]
    QString my_call = QStringLiteral("NOCALL");
    qint64 dmrid = 0;
    QString message;
    QString pass_code = QString::fromLatin1(kDefaultAccessCode); // `code`, a secret
    QString master;             // host of the master (missing section: the network's default master)
    int alway_on_top = 0;
    int beep = 0;
    QString invar;              // `in_index`, "N:name" or empty
    QString outvar;             // `out_index`
    QString usereQSL;
    QString passeQSL;           // secret
    QString qtheQSL;
    QString userQRZ;
    QString passQRZ;            // secret
    QString apikey_QRZ;         // secret
    QString lang_seteo = QStringLiteral("Spanish");
    QString loc_seteo = QStringLiteral("Argentina");
    QString wine_seteo = QStringLiteral("0");

    // [RXCTRL]
    QString rxctrl_seteo = QStringLiteral("Manual");
    int threshold_seteo = 200;
    int delay_seteo = 50;
    int return_seteo = 5;
    QString rxctrl_port_seteo;

    // [TXCTRL]
    QString txctrl_seteo = QStringLiteral("Manual");
    int key_ptt = 0;
    QString txctrl_port_seteo;
    QString txctrl_tot = QStringLiteral("180");

    // [AUTO]
    int chkbox_auto_seteo = 0;
    QString room_auto_seteo;
    QString alarms;             // the raw comma-separated text

    // [SCAN]
    QStringList scanneo_room_list;

    // [APRS]
    int chkbox_aprs_seteo = 0;
    QString aprshost;
    QString aprsport;
    QString aprslat;
    QString aprslon;
    QString aprssid = QStringLiteral("11");
    QString aprs_interval_tot = QStringLiteral("300");

    // [DEVELOPER] (read only; empty: nobody is privileged)
    QString dev_callsigns;      // comma-separated callsigns that see every master
    QString hidden_master;      // display name of a master the others do not see
    QString devtest_callsign;   // the callsign offered the DEVTEST room

    // Derived after each read.
    QString callsign;                   // == my_call
    QString mensaje;                    // `message` when not empty, else kept
    QString ip_address;                 // == master
    std::optional<int> device_in;       // number before the first ':' of invar; none = system default
    std::optional<int> device_out;
    // Distinct callsigns of `alarms` (order not kept); replaced only when `alarms` is not empty.
    QStringList alarms_callsign;

    bool operator==(const Settings&) const = default;
};

} // namespace quokka
