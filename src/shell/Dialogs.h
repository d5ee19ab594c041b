// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace quokka {

// Every message box and Yes/No question of the client goes through here, so that tests can answer
// them without a person. The program uses QtDialogs: ordinary modal boxes.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void showError(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void showInfo(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& text) = 0;
};

class QtDialogs final : public Dialogs {
public:
    void showError(QWidget* parent, const QString& title, const QString& text) override;
    void showInfo(QWidget* parent, const QString& title, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override;
};

// For runs nobody watches (scripted checks, tests of the real program): every box is printed on
// standard error instead of waiting for a click, and every question is answered No.
class ConsoleDialogs final : public Dialogs {
public:
    void showError(QWidget* parent, const QString& title, const QString& text) override;
    void showInfo(QWidget* parent, const QString& title, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override;
};

} // namespace quokka
