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

// makeAppFrame: the Main tab. Who is talking (picture, flag, callsign, DMR ID, name, address), the
// operator's own station (country, room, Connect), REC and SCAN, the transmission log and the
// online list. It only shows; the owners of the behaviour connect to its signals.
class MainPage : public QWidget {
    Q_OBJECT
public:
    MainPage(const Texts& texts, const AppPaths& paths, QWidget* parent = nullptr);

    // The station panel (current_call, current_id, current_name, current_street).
    void showStation(const QString& call, const QString& dmrId, const QString& name, const QString& street);
    void showPicture(const QPixmap& picture);
    void showFlag(const QPixmap& flag);

    // The transmission log and the online list come from their owners; the page places them.
    void setTransmissionLog(QWidget* log);
    void setOnlineList(QWidget* list);

    ClickableLabel* qrz_label() const { return qrz_label_; }
    QLabel* flag_label() const { return flag_label_; }
    ClickableLabel* current_call() const { return current_call_; }
    QLabel* current_id() const { return current_id_; }
    QLabel* current_name() const { return current_name_; }
    QLabel* current_street() const { return current_street_; }
    QComboBox* combo_pais() const { return combo_pais_; }
    QComboBox* combo_sala() const { return combo_sala_; }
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
    QWidget* makeAppVentana(const Texts& texts, const AppPaths& paths);
    QWidget* makeAppDatos();
    QWidget* makeAppMyStation(const Texts& texts);
    QWidget* makeAppConnect();

    ClickableLabel* qrz_label_ = nullptr;
    QLabel* flag_label_ = nullptr;
    QPushButton* alarmButton_ = nullptr;
    ClickableLabel* current_call_ = nullptr;
    QLabel* current_id_ = nullptr;
    QLabel* current_name_ = nullptr;
    QLabel* current_street_ = nullptr;
    QComboBox* combo_pais_ = nullptr;
    QComboBox* combo_sala_ = nullptr;
    QPushButton* connectButton_ = nullptr;
    QPushButton* recButton_ = nullptr;
    QPushButton* scanButton_ = nullptr;
    QWidget* logSlot_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QWidget* onlineSlot_ = nullptr;
};

} // namespace quokka
