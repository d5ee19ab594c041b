// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MainPage.h"

#include "base/AppPaths.h"
#include "shell/ClickableLabel.h"
#include "config/lang/Texts.h"

#include <QComboBox>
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
    grid_->addWidget(makeAppVentana(texts, paths), 0, 0);
    grid_->addWidget(makeAppDatos(), 1, 0);
    grid_->addWidget(makeAppMyStation(texts), 0, 1);
    grid_->addWidget(makeAppConnect(), 1, 1);
    logSlot_ = new QWidget(this);
    logSlot_->setFixedWidth(437);
    grid_->addWidget(logSlot_, 2, 0);
    onlineSlot_ = new QWidget(this);
    onlineSlot_->setFixedSize(200, 152);
    grid_->addWidget(onlineSlot_, 2, 1);
}

QWidget* MainPage::makeAppVentana(const Texts& texts, const AppPaths& paths)
{
    auto* panel = new QGroupBox(texts("TXT_TU_ESTACION"), this);
    panel->setObjectName(QStringLiteral("stationPanel"));
    panel->setFixedSize(437, 134);

    qrz_label_ = new ClickableLabel(panel);
    qrz_label_->setObjectName(QStringLiteral("qrz_label"));
    qrz_label_->setFixedSize(100, 100);
    qrz_label_->setPixmap(QPixmap(paths.resource_path(QStringLiteral("FLAG/00.png"))));
    connect(qrz_label_, &ClickableLabel::clicked, this, &MainPage::pictureClicked);

    flag_label_ = styledLabel(QStringLiteral("flag_label"), {}, panel);
    flag_label_->setFixedSize(50, 38);

    alarmButton_ = new QPushButton(panel);
    alarmButton_->setObjectName(QStringLiteral("alarmButton"));
    alarmButton_->setFlat(true);
    alarmButton_->setIcon(QIcon(paths.resource_path(QStringLiteral("DATA/notifi.png"))));
    alarmButton_->setIconSize(QSize(24, 24));
    connect(alarmButton_, &QPushButton::clicked, this, &MainPage::alarmClicked);

    current_call_ = new ClickableLabel(panel);
    styledLabel(QStringLiteral("current_call"), QStringLiteral("color: yellow; font: bold 36pt \"Helvetica\";"), panel, current_call_);
    current_call_->setFixedWidth(210);
    connect(current_call_, &ClickableLabel::clicked, this, &MainPage::callClicked);
    current_id_ = styledLabel(QStringLiteral("current_id"), QStringLiteral("color: white; font: bold 24pt \"Helvetica\";"), panel);

    // Fixed places inside the panel: picture and flag on the left, callsign and DMR ID beside them.
    qrz_label_->move(4, 24);
    flag_label_->move(110, 24);
    current_call_->setGeometry(207, 18, 210, 56);
    current_id_->setGeometry(207, 74, 190, 40);
    alarmButton_->setGeometry(400, 92, 30, 30);
    return panel;
}

QWidget* MainPage::makeAppDatos()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("detailsPanel"));
    panel->setFixedSize(437, 55);
    current_name_ = styledLabel(QStringLiteral("current_name"), QStringLiteral("color: yellow; font: bold 14pt \"Helvetica\";"), panel);
    current_street_ = styledLabel(QStringLiteral("current_street"), QStringLiteral("color: white; font: bold 12pt \"Helvetica\";"), panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(0);
    column->addWidget(current_name_);
    column->addWidget(current_street_);
    return panel;
}

QWidget* MainPage::makeAppMyStation(const Texts& texts)
{
    auto* panel = new QGroupBox(texts("MY_STATION"), this);
    panel->setObjectName(QStringLiteral("myStationPanel"));
    const QString look = QStringLiteral("font: 14pt \"Helvetica\";");
    combo_pais_ = new QComboBox(panel);
    combo_pais_->setObjectName(QStringLiteral("combo_pais"));
    combo_sala_ = new QComboBox(panel);
    combo_sala_->setObjectName(QStringLiteral("combo_sala"));
    combo_sala_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(combo_sala_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { emit roomMenuRequested(combo_sala_->mapToGlobal(pos)); });
    connectButton_ = new QPushButton(texts("BTN_CONNECT"), panel);
    connectButton_->setObjectName(QStringLiteral("connectButton"));
    connect(connectButton_, &QPushButton::clicked, this, &MainPage::connectClicked);
    for (QWidget* w : {static_cast<QWidget*>(combo_pais_), static_cast<QWidget*>(combo_sala_)}) {
        w->setStyleSheet(look);
        w->setMinimumWidth(180);
    }
    auto* column = new QVBoxLayout(panel);
    column->addWidget(combo_pais_);
    column->addWidget(combo_sala_);
    column->addWidget(connectButton_);
    return panel;
}

QWidget* MainPage::makeAppConnect()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("recScanPanel"));
    recButton_ = new QPushButton(QStringLiteral("REC"), panel);
    recButton_->setObjectName(QStringLiteral("recButton"));
    scanButton_ = new QPushButton(QStringLiteral("SCAN"), panel);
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
    current_call_->setText(call);
    current_id_->setText(dmrId);
    current_name_->setText(name);
    current_street_->setText(street);
}

void MainPage::showPicture(const QPixmap& picture)
{
    qrz_label_->setPixmap(picture);
}

void MainPage::showFlag(const QPixmap& flag)
{
    flag_label_->setPixmap(flag);
}

void MainPage::setTransmissionLog(QWidget* log)
{
    grid_->replaceWidget(logSlot_, log);
    delete logSlot_;
    logSlot_ = log;
    log->setFixedWidth(437);
}

void MainPage::setOnlineList(QWidget* list)
{
    grid_->replaceWidget(onlineSlot_, list);
    delete onlineSlot_;
    onlineSlot_ = list;
    list->setFixedSize(200, 152);
}

} // namespace quokka
