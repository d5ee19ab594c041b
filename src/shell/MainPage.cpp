// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MainPage.h"

#include "base/AppPaths.h"
#include "shell/ClickableLabel.h"
#include "config/lang/Texts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quokka {
namespace {

QLabel* styledLabel(const QString& objectName, const QString& style, QWidget* parent, QLabel* label = nullptr)
{
    if (!label)
        label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setStyleSheet(style);
    return label;
}

} // namespace

MainPage::MainPage(const Texts& texts, const AppPaths& paths, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mainPage"));
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(2, 2, 2, 2);
    grid_->setSpacing(4);
    grid_->addWidget(makeStationPanel(texts, paths), 0, 0);
    grid_->addWidget(makeDetailsPanel(), 1, 0);
    grid_->addWidget(makeAppMyStation(texts), 0, 1);
    grid_->addWidget(makeAppConnect(texts), 1, 1);
    logSlot_ = new QWidget(this);
    logSlot_->setFixedWidth(437);
    grid_->addWidget(logSlot_, 2, 0);
    onlineSlot_ = new QWidget(this);
    onlineSlot_->setFixedSize(200, 152);
    grid_->addWidget(onlineSlot_, 2, 1);
}

QWidget* MainPage::makeStationPanel(const Texts& texts, const AppPaths& paths)
{
    auto* panel = new QGroupBox(texts("TXT_TU_ESTACION"), this);
    panel->setObjectName(QStringLiteral("stationPanel"));
    panel->setFixedSize(437, 134);

    pictureLabel_ = new ClickableLabel(panel);
    pictureLabel_->setObjectName(QStringLiteral("qrz_label"));
    pictureLabel_->setFixedSize(100, 100);
    pictureLabel_->setPixmap(QPixmap(paths.resourcePath(QStringLiteral("FLAG/00.png"))));
    connect(pictureLabel_, &ClickableLabel::clicked, this, &MainPage::pictureClicked);

    flagLabel_ = styledLabel(QStringLiteral("flag_label"), {}, panel);
    flagLabel_->setFixedSize(50, 38);

    alarmButton_ = new QPushButton(panel);
    alarmButton_->setObjectName(QStringLiteral("alarmButton"));
    alarmButton_->setFlat(true);
    alarmButton_->setIcon(QIcon(paths.resourcePath(QStringLiteral("DATA/notifi.png"))));
    alarmButton_->setIconSize(QSize(24, 24));
    connect(alarmButton_, &QPushButton::clicked, this, &MainPage::alarmClicked);

    callLabel_ = new ClickableLabel(panel);
    styledLabel(QStringLiteral("current_call"), QStringLiteral("color: yellow; font: bold 36pt \"Helvetica\";"), panel, callLabel_);
    callLabel_->setFixedWidth(210);
    connect(callLabel_, &ClickableLabel::clicked, this, [this] { emit callClicked(callLabel_->text()); });
    dmrIdLabel_ = styledLabel(QStringLiteral("current_id"), QStringLiteral("color: white; font: bold 24pt \"Helvetica\";"), panel);

    // Fixed places inside the panel: picture and flag on the left, callsign and DMR ID beside them.
    pictureLabel_->move(4, 24);
    flagLabel_->move(110, 24);
    callLabel_->setGeometry(207, 18, 210, 56);
    dmrIdLabel_->setGeometry(207, 74, 190, 40);
    alarmButton_->setGeometry(400, 92, 30, 30);
    return panel;
}

QWidget* MainPage::makeDetailsPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("detailsPanel"));
    panel->setFixedSize(437, 55);
    nameLabel_ = styledLabel(QStringLiteral("current_name"), QStringLiteral("color: yellow; font: bold 14pt \"Helvetica\";"), panel);
    streetLabel_ = styledLabel(QStringLiteral("current_street"), QStringLiteral("color: white; font: bold 12pt \"Helvetica\";"), panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(0);
    column->addWidget(nameLabel_);
    column->addWidget(streetLabel_);
    return panel;
}

QWidget* MainPage::makeAppMyStation(const Texts& texts)
{
    auto* panel = new QGroupBox(texts("MY_STATION"), this);
    panel->setObjectName(QStringLiteral("myStationPanel"));
    connectButton_ = new QPushButton(texts("BTN_CONNECT"), panel);
    connectButton_->setObjectName(QStringLiteral("connectButton"));
    connect(connectButton_, &QPushButton::clicked, this, &MainPage::connectClicked);
    myStationColumn_ = new QVBoxLayout(panel);
    myStationColumn_->addWidget(connectButton_);
    return panel;
}

QWidget* MainPage::makeAppConnect(const Texts& texts)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("recScanPanel"));
    recButton_ = new QPushButton(texts("BTN_REC"), panel);
    recButton_->setObjectName(QStringLiteral("recButton"));
    scanButton_ = new QPushButton(texts("BTN_SCAN"), panel);
    scanButton_->setObjectName(QStringLiteral("scanButton"));
    scanButton_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(scanButton_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { emit scanMenuRequested(scanButton_->mapToGlobal(pos)); });
    connect(recButton_, &QPushButton::clicked, this, &MainPage::recClicked);
    connect(scanButton_, &QPushButton::clicked, this, &MainPage::scanClicked);
    auto* row = new QHBoxLayout(panel);
    row->addWidget(recButton_);
    row->addWidget(scanButton_);
    return panel;
}

void MainPage::showStation(const QString& call, const QString& dmrId, const QString& name, const QString& street)
{
    callLabel_->setText(call);
    dmrIdLabel_->setText(dmrId);
    nameLabel_->setText(name);
    streetLabel_->setText(street);
}

void MainPage::showPicture(const QPixmap& picture)
{
    pictureLabel_->setPixmap(picture);
}

void MainPage::showFlag(const QPixmap& flag)
{
    flagLabel_->setPixmap(flag);
}

void MainPage::clearFlag()
{
    flagLabel_->clear();
}

void MainPage::showConnectButton(const QString& caption, const QString& background, const QString& text)
{
    connectButton_->setText(caption);
    connectButton_->setStyleSheet(
        QStringLiteral("QPushButton#connectButton { background: %1; color: %2; }").arg(background, text));
}

void MainPage::showScanning(bool scanning)
{
    scanButton_->setStyleSheet(scanning ? QStringLiteral("QPushButton#scanButton { background: green; color: white; }")
                                        : QString());
}

void MainPage::showRecording(bool recording)
{
    recButton_->setStyleSheet(recording ? QStringLiteral("QPushButton#recButton { background: red; color: white; }")
                                        : QStringLiteral("QPushButton#recButton { background: white; color: black; }"));
}

void MainPage::setRoomChoosers(QWidget* countryChooser, QWidget* roomChooser)
{
    const QString look = QStringLiteral("font: 14pt \"Helvetica\";");
    for (QWidget* chooser : {countryChooser, roomChooser}) {
        chooser->setStyleSheet(look);
        chooser->setMinimumWidth(180);
    }
    myStationColumn_->insertWidget(0, countryChooser);
    myStationColumn_->insertWidget(1, roomChooser);
}

void MainPage::setTransmissionLog(QWidget* log)
{
    grid_->replaceWidget(logSlot_, log);
    delete logSlot_;
    logSlot_ = log;
    log->setFixedWidth(437);
}

void MainPage::setRoomTimeline(QWidget* timeline)
{
    grid_->addWidget(timeline, 3, 0, 1, 2);
}

void MainPage::setOnlineList(QWidget* list)
{
    grid_->replaceWidget(onlineSlot_, list);
    delete onlineSlot_;
    onlineSlot_ = list;
    list->setFixedSize(200, 152);
}

} // namespace quokka
