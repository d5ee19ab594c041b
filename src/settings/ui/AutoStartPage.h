// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

class QCheckBox;
class QComboBox;

namespace quokka {

class Texts;
struct Settings;

// makeAuto: connect by itself to a chosen room at start-up.
class AutoStartPage : public QGroupBox {
    Q_OBJECT
public:
    explicit AutoStartPage(const Texts& texts, QWidget* parent = nullptr);

    void load(const Settings& settings);
    void storeInto(Settings& values) const;

    // The room directory loaded: offer its rooms; the configured room stays shown when it is
    // among them, otherwise the chooser is emptied.
    void setRooms(const QStringList& rooms, const QString& configuredRoom);

    QComboBox* combo_sala_auto() const { return combo_sala_auto_; }
    QCheckBox* chkbox_auto() const { return chkbox_auto_; }

private:
    QComboBox* combo_sala_auto_;
    QCheckBox* chkbox_auto_;
};

} // namespace quokka
