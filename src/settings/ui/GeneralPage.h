// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rooms/MasterList.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quokka {

class Texts;
struct Settings;
struct DeviceLists;

// Station, code, server, language, location, audio devices, check boxes.
class GeneralPage : public QGroupBox {
    Q_OBJECT
public:
    GeneralPage(const Texts& texts, const DeviceLists& devices, QWidget* parent = nullptr);

    void load(const Settings& settings);
    // reloadConfig: only the choosers Save re-applies.
    void applyReloaded(const Settings& settings);
    void storeInto(Settings& values) const;

    // The master list arrived: offer its names and show the configured master (showMaster), or
    // the first master offered when the list lacks it.
    void setMasters(const MasterList& masters, const QString& configuredMaster);
    void showMaster(const QString& server);

    // The sound devices as they are now (after a device was plugged in or removed). The device
    // each chooser shows stays shown, offered or not, so that nothing changes unless chosen.
    void offerDevices(const DeviceLists& devices);

    // The DMR IDs RadioID holds for the callsign; the first is shown, none leaves one empty entry.
    void setDmrIds(const QStringList& ids);

    QLineEdit* ownCallsignEdit() const { return ownCallsignEdit_; }
    QComboBox* dmrIdChooser() const { return dmrIdChooser_; }
    QComboBox* masterChooser() const { return masterChooser_; }
    QComboBox* languageChooser() const { return languageChooser_; }
    QComboBox* locationChooser() const { return locationChooser_; }
    QComboBox* inputChooser() const { return input_; }
    QComboBox* outputChooser() const { return output_; }
    QPushButton* updateIdsButton() const { return updateIdsButton_; }
    QCheckBox* notificationsBox() const { return notificationsBox_; }

signals:
    void queryDmrIdRequested(const QString& callsign);
    void updateIdsRequested();

private:
    QLineEdit* ownCallsignEdit_;
    QLineEdit* messageEdit_;
    QComboBox* dmrIdChooser_;
    QPushButton* query_;
    QLineEdit* accessCodeEdit_;
    QComboBox* masterChooser_;
    QComboBox* languageChooser_;
    QComboBox* locationChooser_;
    QComboBox* input_;
    QComboBox* output_;
    QCheckBox* alwaysOnTopBox_;
    QCheckBox* beepBox_;
    QCheckBox* notificationsBox_;
    QPushButton* updateIdsButton_;
    MasterList masters_;
};

} // namespace quokka
