// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

class QCheckBox;
class QComboBox;

namespace quokka {

class Texts;
struct Settings;

// makeTXControl: the serial line that keys the radio while the network is heard, the Ctrl-key
// push-to-talk and the transmit time-out.
class TxControlPage : public QGroupBox {
    Q_OBJECT
public:
    TxControlPage(const Texts& texts, const QStringList& ports, QWidget* parent = nullptr);

    void load(const Settings& settings);
    void applyReloaded(const Settings& settings);
    void storeInto(Settings& values) const;

    // combo_txctrl_changed: any line but "Manual" needs a port.
    void combo_txctrl_changed();

    QComboBox* combo_txctrl() const { return combo_txctrl_; }
    QComboBox* combo_rs232_tx() const { return combo_rs232_tx_; }
    QCheckBox* chkbox_ptt() const { return chkbox_ptt_; }
    // txt_tot: the count-down reads the time-out shown here, saved or not.
    QComboBox* combo_tot() const { return combo_tot_; }

private:
    QComboBox* combo_txctrl_;
    QComboBox* combo_rs232_tx_;
    QCheckBox* chkbox_ptt_;
    QComboBox* combo_tot_;
};

} // namespace quokka
