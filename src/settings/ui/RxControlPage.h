// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace quokka {

class Texts;
struct Settings;

// What starts and ends a transmission (button, VOX, or a serial status line), and how received
// voice is played.
class RxControlPage : public QGroupBox {
    Q_OBJECT
public:
    RxControlPage(const Texts& texts, const QStringList& serialPortNames, QWidget* parent = nullptr);

    void load(const Settings& settings);
    void applyReloaded(const Settings& settings);
    void storeInto(Settings& values) const;

    // rxControlChanged: VOX enables the three VOX values, a serial line the port chooser.
    void rxControlChanged();

    QComboBox* rxControlChooser() const { return rxControlChooser_; }
    QSpinBox* voxThresholdBox() const { return voxThresholdBox_; }
    QSpinBox* voxDelayBox() const { return voxDelayBox_; }
    QSpinBox* voxReturnBox() const { return voxReturnBox_; }
    QComboBox* rxPortChooser() const { return rxPortChooser_; }
    QCheckBox* levellingBox() const { return levellingBox_; }

private:
    QComboBox* rxControlChooser_;
    QSpinBox* voxThresholdBox_;
    QSpinBox* voxDelayBox_;
    QSpinBox* voxReturnBox_;
    QComboBox* rxPortChooser_;
    QCheckBox* levellingBox_;
};

} // namespace quokka
