// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quokka {

class AppPaths;
class ClickableLabel;
class Texts;

// The Main tab. Who is talking (picture, flag, callsign, DMR ID, name, address), the
// operator's own station (country, room, Connect), REC and SCAN, the transmission log and the
// online list. It only shows; the owners of the behaviour connect to its signals.
class MainPage : public QWidget {
    Q_OBJECT
public:
    MainPage(const Texts& texts, const AppPaths& paths, QWidget* parent = nullptr);

    // The station panel: callsign, DMR ID, name and address; the picture; the flag (none: cleared).
    void showStation(const QString& call, const QString& dmrId, const QString& name, const QString& street);
    void showPicture(const QPixmap& picture);
    void showFlag(const QPixmap& flag);
    void clearFlag();

    // The Connect button's caption and colours (CSS colour names).
    void showConnectButton(const QString& caption, const QString& background, const QString& text);
    // The SCAN button lit while the scanner runs; REC while recording.
    void showScanning(bool scanning);
    void showRecording(bool recording);

    // The panels that come from their owners; the page places them. The country and room boxes go
    // above the Connect button.
    void setRoomChoosers(QWidget* countryChooser, QWidget* roomChooser);
    void setTransmissionLog(QWidget* log);
    // Under the log and the online list, across the page.
    void setRoomTimeline(QWidget* timeline);
    void setOnlineList(QWidget* list);

signals:
    void pictureClicked();
    // The station's callsign clicked, with the callsign shown.
    void callClicked(const QString& call);
    void alarmClicked();
    void connectClicked();
    void recClicked();
    void scanClicked();
    void scanMenuRequested(const QPoint& globalPos);

private:
    QWidget* makeStationPanel(const Texts& texts, const AppPaths& paths);
    QWidget* makeDetailsPanel();
    QWidget* makeAppMyStation(const Texts& texts);
    QWidget* makeAppConnect(const Texts& texts);

    ClickableLabel* pictureLabel_ = nullptr;
    QLabel* flagLabel_ = nullptr;
    QPushButton* alarmButton_ = nullptr;
    ClickableLabel* callLabel_ = nullptr;
    QLabel* dmrIdLabel_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLabel* streetLabel_ = nullptr;
    QVBoxLayout* myStationColumn_ = nullptr;
    QPushButton* connectButton_ = nullptr;
    QPushButton* recButton_ = nullptr;
    QPushButton* scanButton_ = nullptr;
    QWidget* logSlot_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QWidget* onlineSlot_ = nullptr;
};

} // namespace quokka
