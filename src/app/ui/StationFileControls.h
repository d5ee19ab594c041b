// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace quokka {

class Dialogs;
class GeneralPage;
class StationLookup;
class Texts;
class Toast;

// The General settings page's side of the lookup: the DMR ID "Query" button and "Update IDs
// Files" (updateUserIds), with the toast or error box that ends a download.
class StationFileControls : public QObject {
    Q_OBJECT
public:
    StationFileControls(StationLookup& lookup, GeneralPage& page, Toast& toast, Dialogs& dialogs, const Texts& texts,
                        QWidget* dialogParent, QObject* parent = nullptr);

    // Disables the update button and downloads the user file again.
    void updateUserIds();

private:
    void onDownloadFinished(bool ok, const QString& error);

    StationLookup& lookup_;
    GeneralPage& page_;
    Toast& toast_;
    Dialogs& dialogs_;
    QString updatedText_;
    QString errorTitle_;
    QWidget* dialogParent_;
};

} // namespace quokka
