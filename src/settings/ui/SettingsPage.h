// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/SaveValidation.h"

#include <QWidget>

class QPushButton;
class QTabWidget;

namespace quokka {

class AprsSettingsPage;
class AutoStartPage;
class Dialogs;
class GeneralPage;
class PlatformsPage;
class RxControlPage;
class Texts;
class TxControlPage;
struct DeviceLists;
struct Settings;

// The six settings pages in a notebook and the Save button under its right end.
// The page only edits; what Save does with the values (write, re-apply) belongs to its owner.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    enum Page { General = 0, Platforms, RxCtrl, TxCtrl, Aprs, Auto };

    SettingsPage(const Texts& texts, const DeviceLists& devices, const QStringList& serialPortNames,
                 QWidget* parent = nullptr);

    // The initial values at start-up.
    void load(const Settings& settings);
    // reloadConfig: the choosers and spin boxes Save sets again from what was just read.
    void applyReloaded(const Settings& settings);

    SaveForm saveForm() const;
    // The values Save stores: those in force, overwritten by everything the pages hold.
    Settings valuesToStore(const Settings& inForce) const;

    // The checks of Save. On the first failure: the error box, the focus moved (or the APRS page
    // shown) and false.
    bool validate(Dialogs& dialogs);

    GeneralPage* general() const { return general_; }
    PlatformsPage* platforms() const { return platforms_; }
    RxControlPage* rxControl() const { return rx_; }
    TxControlPage* txControl() const { return tx_; }
    AprsSettingsPage* aprs() const { return aprs_; }
    AutoStartPage* autoStart() const { return auto_; }
    QTabWidget* pageTabs() const { return pageTabs_; }
    QPushButton* saveButton() const { return save_; }

signals:
    void saveRequested();

private:
    void focusOn(QWidget* page, QWidget* control);

    const Texts& texts_;
    QTabWidget* pageTabs_;
    GeneralPage* general_;
    PlatformsPage* platforms_;
    RxControlPage* rx_;
    TxControlPage* tx_;
    AprsSettingsPage* aprs_;
    AutoStartPage* auto_;
    QPushButton* save_;
};

} // namespace quokka
