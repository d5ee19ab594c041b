// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;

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

    // The station panel (callLabel, dmrIdLabel, nameLabel, streetLabel).
    void showStation(const QString& call, const QString& dmrId, const QString& name, const QString& street);
    void showPicture(const QPixmap& picture);
    void showFlag(const QPixmap& flag);

    // The transmission log and the online list come from their owners; the page places them.
    void setTransmissionLog(QWidget* log);
    void setOnlineList(QWidget* list);

    ClickableLabel* pictureLabel() const { return pictureLabel_; }
    QLabel* flagLabel() const { return flagLabel_; }
    ClickableLabel* callLabel() const { return callLabel_; }
    QLabel* dmrIdLabel() const { return dmrIdLabel_; }
    QLabel* nameLabel() const { return nameLabel_; }
    QLabel* streetLabel() const { return streetLabel_; }
    QComboBox* countryChooser() const { return countryChooser_; }
    QComboBox* roomChooser() const { return roomChooser_; }
    QPushButton* connectButton() const { return connectButton_; }
    QPushButton* recButton() const { return recButton_; }
    QPushButton* scanButton() const { return scanButton_; }
    QPushButton* alarmButton() const { return alarmButton_; }

signals:
    void pictureClicked();
    void callClicked();
    void alarmClicked();
    void connectClicked();
    void recClicked();
    void scanClicked();
    void scanMenuRequested(const QPoint& globalPos);
    void roomMenuRequested(const QPoint& globalPos);

private:
    QWidget* makeStationPanel(const Texts& texts, const AppPaths& paths);
    QWidget* makeDetailsPanel();
    QWidget* makeAppMyStation(const Texts& texts);
    QWidget* makeAppConnect();

    ClickableLabel* pictureLabel_ = nullptr;
    QLabel* flagLabel_ = nullptr;
    QPushButton* alarmButton_ = nullptr;
    ClickableLabel* callLabel_ = nullptr;
    QLabel* dmrIdLabel_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLabel* streetLabel_ = nullptr;
    QComboBox* countryChooser_ = nullptr;
    QComboBox* roomChooser_ = nullptr;
    QPushButton* connectButton_ = nullptr;
    QPushButton* recButton_ = nullptr;
    QPushButton* scanButton_ = nullptr;
    QWidget* logSlot_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QWidget* onlineSlot_ = nullptr;
};

} // namespace quokka
