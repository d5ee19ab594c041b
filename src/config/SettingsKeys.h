// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>

// Section and key names of config.ini, written exactly as the file holds them (case counts).
namespace quokka::ini {

// Section and key names that tie the settings code to config.ini: SettingsReader looks values up
// by them and SettingsWriter and SettingsStore write under the same ones, so the two directions
// cannot drift apart. The four credential names also serve as keys in the secret store. Changing a
// text here orphans what existing files hold under the old one, and the reader then treats the key
// as missing and takes its default.
inline constexpr QLatin1String kDefaults{"DEFAULTS"};
inline constexpr QLatin1String kRxCtrl{"RXCTRL"};
inline constexpr QLatin1String kTxCtrl{"TXCTRL"};
inline constexpr QLatin1String kAuto{"AUTO"};
inline constexpr QLatin1String kIdentif{"IDENTIF"};
inline constexpr QLatin1String kScan{"SCAN"};
inline constexpr QLatin1String kAprs{"APRS"};
inline constexpr QLatin1String kServices{"SERVICES"};
inline constexpr QLatin1String kMonitor{"MONITOR"};

// [DEFAULTS]
inline constexpr QLatin1String kMyCall{"myCall"};
// The one key whose text can make a read fail: missing gives 0, but a value that is not a whole
// number throws ConfigError.
inline constexpr QLatin1String kDmrId{"dmrID"};
inline constexpr QLatin1String kMessage{"message"};
inline constexpr QLatin1String kCode{"code"};
inline constexpr QLatin1String kMaster{"master"};
inline constexpr QLatin1String kAlwayOnTop{"alway_on_top"};
inline constexpr QLatin1String kBeep{"beep"};
// Holds the text of the device entry, from which the reader derives the device number; when
// missing, the first input in the device list is taken.
inline constexpr QLatin1String kInIndex{"in_index"};
inline constexpr QLatin1String kOutIndex{"out_index"};
inline constexpr QLatin1String kUsereQSL{"usereQSL"};
inline constexpr QLatin1String kPasseQSL{"passeQSL"};
inline constexpr QLatin1String kQtheQSL{"qtheQSL"};
inline constexpr QLatin1String kUserQRZ{"userQRZ"};
inline constexpr QLatin1String kPassQRZ{"passQRZ"};
inline constexpr QLatin1String kApikeyQRZ{"apikey_QRZ"};
inline constexpr QLatin1String kLanguage{"language"};
inline constexpr QLatin1String kLocation{"location"};
// Compared as text, so only exactly "1" counts. Saving never sets it, and a line already in the
// file stays.
inline constexpr QLatin1String kWine{"wine"};
inline constexpr QLatin1String kNotifications{"notifications"};

// [RXCTRL] and [TXCTRL]
inline constexpr QLatin1String kRxCtrlKey{"rxCtrl"};
inline constexpr QLatin1String kVoxThreshold{"vox_threshold"};
inline constexpr QLatin1String kVoxDelay{"vox_delay"};
inline constexpr QLatin1String kVoxReturn{"vox_return"};
// Used in both [RXCTRL] and [TXCTRL], so only the section tells the receive port from the transmit
// port.
inline constexpr QLatin1String kPortcom{"portcom"};
inline constexpr QLatin1String kRxLevel{"rx_level"};
inline constexpr QLatin1String kTxCtrlKey{"txCtrl"};
inline constexpr QLatin1String kKeyPtt{"key_ptt"};
inline constexpr QLatin1String kPttKey{"ptt_key"};
inline constexpr QLatin1String kGlobalPtt{"global_ptt"};
inline constexpr QLatin1String kTot{"tot"};
inline constexpr QLatin1String kTxHighPass{"tx_highpass"};
inline constexpr QLatin1String kTxDenoise{"tx_denoise"};
inline constexpr QLatin1String kTxAgc{"tx_agc"};
inline constexpr QLatin1String kRigModel{"rig_model"};
inline constexpr QLatin1String kRigPort{"rig_port"};
inline constexpr QLatin1String kRigSpeed{"rig_speed"};

// [AUTO] and [SCAN]
inline constexpr QLatin1String kChkboxAuto{"chkbox_auto"};
inline constexpr QLatin1String kRoom{"room"};
// Callsigns joined by commas. An empty value leaves the watched callsigns in force untouched
// rather than clearing them.
inline constexpr QLatin1String kAlarms{"alarms"};
inline constexpr QLatin1String kRooms{"rooms"};

// [MONITOR]: the Monitor tab's country filter, as the operator last left it.
inline constexpr QLatin1String kCountries{"countries"};

// [APRS]
inline constexpr QLatin1String kChkboxAprs{"chkbox_aprs"};
inline constexpr QLatin1String kHost{"host"};
inline constexpr QLatin1String kPort{"port"};
inline constexpr QLatin1String kLatitude{"latitude"};
inline constexpr QLatin1String kLongitude{"longitude"};
inline constexpr QLatin1String kSsid{"SSID"};
inline constexpr QLatin1String kInterval{"interval"};

// [DEVELOPER]: what a few developer callsigns see beyond everybody else; never written by Save.
inline constexpr QLatin1String kDeveloper{"DEVELOPER"};
inline constexpr QLatin1String kDevCallsigns{"dev_callsigns"};
inline constexpr QLatin1String kHiddenMaster{"hidden_master"};
inline constexpr QLatin1String kDevtestCallsign{"devtest_callsign"};

} // namespace quokka::ini
