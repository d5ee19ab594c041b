// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

class QCheckBox;
class QComboBox;

namespace quokka {

class Texts;
struct Settings;

// Connect by itself to a chosen room at start-up.
class AutoStartPage : public QGroupBox {
    Q_OBJECT
public:
    explicit AutoStartPage(const Texts& texts, QWidget* parent = nullptr);

    void load(const Settings& settings);
    void storeInto(Settings& values) const;

    // The room directory loaded: offer its rooms; the configured room stays shown when it is
    // among them, otherwise the chooser is emptied.
    void setRooms(const QStringList& rooms, const QString& configuredRoom);

    QComboBox* autoRoomChooser() const { return autoRoomChooser_; }
    QCheckBox* autoStartBox() const { return autoStartBox_; }

private:
    QComboBox* autoRoomChooser_;
    QCheckBox* autoStartBox_;
};

} // namespace quokka
