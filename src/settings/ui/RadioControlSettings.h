// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;

namespace quokka {

class Texts;
struct Settings;

// The Hamlib part of the TX Ctrl page: which rig (a model Hamlib knows; 2 is a running rigctld),
// its port and speed. It adds the Hamlib modes to the page's TX-control chooser and follows that
// chooser: the rig's fields are enabled only for a Hamlib mode (model and speed for CAT only).
class RadioControlSettings : public QWidget {
    Q_OBJECT
public:
    RadioControlSettings(const Texts& texts, const QStringList& serialPorts, QComboBox* txControlChooser,
                         QWidget* parent = nullptr);

    void load(const Settings& settings);
    void storeInto(Settings& values) const;

    QComboBox* modelChooser() const { return modelChooser_; }
    // Editable: a serial port found, or anything typed (host:port, a hidraw device).
    QComboBox* portChooser() const { return portChooser_; }
    QComboBox* speedChooser() const { return speedChooser_; }

private:
    void modeChanged();
    // Selects the entry holding `number`, adding one for a number the list lacks (a model of
    // another Hamlib version, a hand-edited file), so that saving never silently changes it.
    static void selectNumber(QComboBox* chooser, int number, const QString& textIfMissing);

    QComboBox* txControlChooser_;
    QComboBox* modelChooser_;
    QComboBox* portChooser_;
    QComboBox* speedChooser_;
};

} // namespace quokka
