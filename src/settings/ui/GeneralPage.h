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

// makeLoginSettingsFrame: station, code, server, language, location, audio devices, check boxes.
class GeneralPage : public QGroupBox {
    Q_OBJECT
public:
    GeneralPage(const Texts& texts, const DeviceLists& devices, QWidget* parent = nullptr);

    void load(const Settings& settings);
    // reloadconfig: only the choosers Save re-applies.
    void applyReloaded(const Settings& settings);
    void storeInto(Settings& values) const;

    // The master list arrived: offer its names and show the configured master (combo_servers_set).
    void setMasters(const MasterList& masters, const QString& configuredMaster);
    void combo_servers_set(const QString& server);

    // The DMR IDs RadioID holds for the callsign; the first is shown, none leaves one empty entry.
    void setDmrIds(const QStringList& ids);

    QLineEdit* licencia() const { return licencia_; }
    QComboBox* combo_dmrid() const { return combo_dmrid_; }
    QComboBox* combo_servers() const { return combo_servers_; }
    QComboBox* combo_lang() const { return combo_lang_; }
    QComboBox* combo_loc() const { return combo_loc_; }
    QComboBox* inputChooser() const { return input_; }
    QComboBox* outputChooser() const { return output_; }
    QPushButton* updateuserids() const { return updateuserids_; }

signals:
    void queryDmrIdRequested(const QString& callsign);
    void updateIdsRequested();

private:
    QLineEdit* licencia_;
    QLineEdit* mensaje_tx_;
    QComboBox* combo_dmrid_;
    QPushButton* query_;
    QLineEdit* codepass_;
    QComboBox* combo_servers_;
    QComboBox* combo_lang_;
    QComboBox* combo_loc_;
    QComboBox* input_;
    QComboBox* output_;
    QCheckBox* chkbox_;
    QCheckBox* chkbox_beep_;
    QPushButton* updateuserids_;
    MasterList masters_;
};

} // namespace quokka
