// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

class QComboBox;
class QSpinBox;

namespace quokka {

class Texts;
struct Settings;

// makeRXControl: what starts and ends a transmission (button, VOX, or a serial status line).
class RxControlPage : public QGroupBox {
    Q_OBJECT
public:
    RxControlPage(const Texts& texts, const QStringList& puertos_com, QWidget* parent = nullptr);

    void load(const Settings& settings);
    void applyReloaded(const Settings& settings);
    void storeInto(Settings& values) const;

    // combo_rxctrl_changed: VOX enables the three VOX values, a serial line the port chooser.
    void combo_rxctrl_changed();

    QComboBox* combo_rxctrl() const { return combo_rxctrl_; }
    QSpinBox* vox_threshold() const { return vox_threshold_; }
    QSpinBox* vox_delay() const { return vox_delay_; }
    QSpinBox* vox_return() const { return vox_return_; }
    QComboBox* combo_rs232_rx() const { return combo_rs232_rx_; }

private:
    QComboBox* combo_rxctrl_;
    QSpinBox* vox_threshold_;
    QSpinBox* vox_delay_;
    QSpinBox* vox_return_;
    QComboBox* combo_rs232_rx_;
};

} // namespace quokka
