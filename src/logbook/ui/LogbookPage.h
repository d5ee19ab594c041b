// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "logbook/UploadAccounts.h"
#include "logbook/UploadEndpoints.h"

#include <QWidget>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QPushButton;
class QTreeView;

namespace quokka {

class Dialogs;
struct EqslFailure;
class LogbookDb;
class LogbookModel;
class QsoDialog;
class Texts;
class Toast;

// The Logbook tab: the list of every contact (logLogBook) and the column of buttons that add,
// edit, remove and clear records, export the log as ADIF and upload it to eQSL and QRZ.
// Everything runs on the GUI thread; the uploads are asynchronous and leave the window usable.
class LogbookPage : public QWidget {
    Q_OBJECT
public:
    // The settings the exports and uploads need, read when a button is pressed.
    using AccountsProvider = std::function<UploadAccounts()>;
    // Runs a QSO dialog to its end (normally exec()).
    using DialogRunner = std::function<void(QsoDialog&)>;
    // The save-file dialog of the ADIF export: the chosen path, or empty when cancelled.
    using SaveFileChooser = std::function<QString(QWidget* parent)>;
    // Shows a service's answer (normally in a InformationDialog).
    using InformationPresenter = std::function<void(const QString& title, const QString& text)>;

    enum class SelectMode { Initial, Bottom };

    LogbookPage(const Texts& texts, Dialogs& dialogs, LogbookDb& db, Toast& toast, AccountsProvider accounts,
                QNetworkAccessManager& network, UploadEndpoints endpoints, QWidget* parent = nullptr);
    ~LogbookPage() override;

    // Start-up: creates the database file when it is missing, then fills the list once.
    void startUp();

    // reloadRecords: refills the list from the database.
    void reloadRecords();
    // selectItemBook: a negative position counts from the bottom.
    void selectItemBook(SelectMode mode, int position);

    // The buttons.
    void addDialog();
    void editDialog();
    void delDialog();
    void newDialog();
    void adifDialog();
    void eqslDialog();
    void qrzDialog();
    // Contacts per band and month, in a window beside the tab.
    void chartDialog();

    // The transmission log's "Add to Logbook" entry: a quick add for that callsign, whatever it is
    // (blanks around it removed; nothing happens when it is empty).
    void quickAdd(const QString& callsign, const QString& name);
    // A click on the station panel's callsign: a quick add unless it is empty or the own callsign.
    // `name` is the station's whole name (first and last) from the RadioID cache, NO_ID_CALL's
    // text when it is not there, or empty while the lookup has not finished.
    void clickAddLogbook(const QString& currentCall, const QString& name);

    QTreeView* logLogBook() const { return view_; }
    LogbookModel* model() const { return model_; }
    // The selected row, or -1.
    int selectedRow() const;

    // Seams for tests; the defaults are the real dialogs.
    void setDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
    void setSaveFileChooser(SaveFileChooser chooser) { chooseFile_ = std::move(chooser); }
    void setInformationPresenter(InformationPresenter presenter) { showInformation_ = std::move(presenter); }

private:
    void buildButtons();
    void selectRow(int row);
    // Opens a QSO dialog and waits for it; true when it saved a record.
    bool runQsoDialog(const QString& title, std::optional<qint64> editId, std::optional<QString> callsign,
                      std::optional<QString> name);
    // What every add ends with: refill, the new (last) row selected, the toast.
    void afterAdd();
    void reportDatabaseError();
    QString eqslFailureText(const EqslFailure& failure) const;

    const Texts& texts_;
    Dialogs& dialogs_;
    LogbookDb& db_;
    Toast& toast_;
    AccountsProvider accounts_;
    QNetworkAccessManager& network_;
    UploadEndpoints endpoints_;

    LogbookModel* model_;
    QTreeView* view_;
    // selectItemBook's initial mode acts only for the very first row the list ever shows.
    bool firstRowShown_ = false;

    DialogRunner runDialog_;
    SaveFileChooser chooseFile_;
    InformationPresenter showInformation_;
};

} // namespace quokka
