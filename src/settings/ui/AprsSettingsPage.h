// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace quokka {

class Texts;
struct Settings;

// makeAPRS: the APRS-IS server and the beacon. The connection and the beacons read these fields
// directly, so an edit counts before it is saved.
class AprsSettingsPage : public QGroupBox {
    Q_OBJECT
public:
    explicit AprsSettingsPage(const Texts& texts, QWidget* parent = nullptr);

    void load(const Settings& settings);
    void storeInto(Settings& values) const;

    QCheckBox* chkbox_aprs() const { return chkbox_aprs_; }
    QLineEdit* Aprs_Server() const { return Aprs_Server_; }
    QLineEdit* Aprs_Port() const { return Aprs_Port_; }
    QLineEdit* Aprs_lat() const { return Aprs_lat_; }
    QLineEdit* Aprs_lon() const { return Aprs_lon_; }
    QLineEdit* Aprs_ssid() const { return Aprs_ssid_; }
    QComboBox* txt_aprs_inter() const { return txt_aprs_inter_; }

private:
    QCheckBox* chkbox_aprs_;
    QLineEdit* Aprs_Server_;
    QLineEdit* Aprs_Port_;
    QLineEdit* Aprs_lat_;
    QLineEdit* Aprs_lon_;
    QLineEdit* Aprs_ssid_;
    QComboBox* txt_aprs_inter_;
};

} // namespace quokka
