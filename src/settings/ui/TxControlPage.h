// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

class QCheckBox;
class QComboBox;

namespace quokka {

class PttKeySettings;
class RadioControlSettings;
class Texts;
struct Settings;

// What keys the radio while the network is heard (a serial line or Hamlib), the Ctrl-key
// push-to-talk, the transmit time-out and the cleaning of the transmitted voice.
class TxControlPage : public QGroupBox {
    Q_OBJECT
public:
    TxControlPage(const Texts& texts, const QStringList& ports, QWidget* parent = nullptr);

    void load(const Settings& settings);
    void applyReloaded(const Settings& settings);
    void storeInto(Settings& values) const;
    // A section of another part below the page's own rows (the microphone check); the page owns it.
    void addSection(QWidget* section);

    // txControlChanged: a serial line needs a serial port.
    void txControlChanged();

    QComboBox* txControlChooser() const { return txControlChooser_; }
    QComboBox* txPortChooser() const { return txPortChooser_; }
    QCheckBox* ctrlKeyPttBox() const { return ctrlKeyPttBox_; }
    // The count-down reads the time-out shown here, saved or not.
    QComboBox* timeoutChooser() const { return timeoutChooser_; }
    // The cleaning of captured voice, stage by stage.
    QCheckBox* highPassBox() const { return highPassBox_; }
    QCheckBox* noiseSuppressionBox() const { return noiseSuppressionBox_; }
    QCheckBox* gainControlBox() const { return gainControlBox_; }
    PttKeySettings* pttKeys() const { return pttKeys_; }
    RadioControlSettings* radioControl() const { return radio_; }

private:
    QComboBox* txControlChooser_;
    QComboBox* txPortChooser_;
    QCheckBox* ctrlKeyPttBox_;
    QComboBox* timeoutChooser_;
    QCheckBox* highPassBox_;
    QCheckBox* noiseSuppressionBox_;
    QCheckBox* gainControlBox_;
    PttKeySettings* pttKeys_;
    RadioControlSettings* radio_;
};

} // namespace quokka
