// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace quokka {

class Texts;
struct Settings;

// The APRS-IS server and the beacon. The connection and the beacons read these fields
// directly, so an edit counts before it is saved.
class AprsSettingsPage : public QGroupBox {
    Q_OBJECT
public:
    explicit AprsSettingsPage(const Texts& texts, QWidget* parent = nullptr);

    void load(const Settings& settings);
    void storeInto(Settings& values) const;

    QCheckBox* aprsOnBox() const { return aprsOnBox_; }
    QLineEdit* serverEdit() const { return serverEdit_; }
    QLineEdit* portEdit() const { return portEdit_; }
    QLineEdit* latitudeEdit() const { return latitudeEdit_; }
    QLineEdit* longitudeEdit() const { return longitudeEdit_; }
    QLineEdit* ssidEdit() const { return ssidEdit_; }
    QComboBox* intervalChooser() const { return intervalChooser_; }

private:
    QCheckBox* aprsOnBox_;
    QLineEdit* serverEdit_;
    QLineEdit* portEdit_;
    QLineEdit* latitudeEdit_;
    QLineEdit* longitudeEdit_;
    QLineEdit* ssidEdit_;
    QComboBox* intervalChooser_;
};

} // namespace quokka
