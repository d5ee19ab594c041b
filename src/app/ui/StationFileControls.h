// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace quokka {

class Dialogs;
class GeneralPage;
class StationLookup;
class StatusBar;
class Texts;
class Toast;

// The General settings page's side of the lookup: the DMR ID "Query" button and "Update IDs
// Files" (updateUserIds), with the toast that ends a download. A failure gets an error box only
// when the operator asked for that download; one nobody asked for (the first start's, often
// without internet) is told in the status bar, so that no box blocks a window nobody has used yet.
class StationFileControls : public QObject {
    Q_OBJECT
public:
    StationFileControls(StationLookup& lookup, GeneralPage& page, Toast& toast, StatusBar& statusBar, Dialogs& dialogs,
                        const Texts& texts, QWidget* dialogParent, QObject* parent = nullptr);

    // Disables the update button and downloads the user file again.
    void updateUserIds();

private:
    void onDownloadFinished(bool ok, const QString& error);

    StationLookup& lookup_;
    GeneralPage& page_;
    Toast& toast_;
    StatusBar& statusBar_;
    Dialogs& dialogs_;
    const Texts& texts_;
    QWidget* dialogParent_;
    bool operatorAsked_ = false; // the download under way is the button's
};

} // namespace quokka
