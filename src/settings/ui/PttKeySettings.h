// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>
#include <QWidget>

class QCheckBox;
class QLabel;

namespace quokka {

class Texts;
struct Settings;

// A button showing the push-to-talk key; clicked, it takes the next key pressed (a modifier alone
// too, and the keys foot switches send) as the new one.
class PttKeyButton : public QPushButton {
    Q_OBJECT
public:
    PttKeyButton(const Texts& texts, QWidget* parent = nullptr);

    void setKeyName(const QString& name);
    QString keyName() const { return keyName_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void listen();

    const Texts& texts_;
    QString keyName_;
    bool listening_ = false;
};

// The push-to-talk key's part of the TX Ctrl page: which key, the desktop's global shortcut, and
// beside it why the desktop does not offer one.
class PttKeySettings : public QWidget {
    Q_OBJECT
public:
    PttKeySettings(const Texts& texts, QWidget* parent = nullptr);

    void load(const Settings& settings);
    void storeInto(Settings& values) const;
    // Empty while the shortcut works or is not asked for.
    void showGlobalKeyNote(const QString& note);

    PttKeyButton* keyButton() const { return keyButton_; }
    QCheckBox* globalKeyBox() const { return globalKeyBox_; }
    QLabel* globalKeyNote() const { return globalKeyNote_; }

private:
    PttKeyButton* keyButton_;
    QCheckBox* globalKeyBox_;
    QLabel* globalKeyNote_;
};

} // namespace quokka
