// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TransmitBar.h"

#include "base/AppPaths.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace quokka {

// Arranges the level meter across the top, the transmit button below it on the left, and the timer
// above the mute button on the right. Clicks are only passed on as signals: the bar does not
// change its own look or mute state, so the owner must answer through the setters. The constructor
// uses those same setters for the starting state, a disabled button and the unmuted icon.
TransmitBar::TransmitBar(const AppPaths& paths, const QString& ownCallsign, QWidget* parent)
    : QWidget(parent)
    , paths_(paths)
    , meter_(new QProgressBar(this))
    , timerLabel_(new QLabel(QStringLiteral("000"), this))
    , transmitButton_(new QPushButton(ownCallsign, this))
    , muteButton_(new QPushButton(this))
{
    setObjectName(QStringLiteral("transmitBar"));
    meter_->setObjectName(QStringLiteral("levelMeter"));
    meter_->setRange(0, 100);
    meter_->setValue(0);
    meter_->setTextVisible(false);
    meter_->setFixedHeight(14);

    timerLabel_->setObjectName(QStringLiteral("label_timer"));
    timerLabel_->setAlignment(Qt::AlignCenter);
    // Room for four digits plus 12 pixels, so the column does not shift when the timer grows from
    // "999" to "1000".
    timerLabel_->setMinimumWidth(timerLabel_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);

    transmitButton_->setObjectName(QStringLiteral("transmitButton"));
    transmitButton_->setMinimumHeight(44);
    transmitButton_->setEnabled(false);
    muteButton_->setObjectName(QStringLiteral("muteButton"));
    muteButton_->setFlat(true);
    muteButton_->setIconSize(QSize(32, 32));
    setMuted(false);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(meter_, 0, 0, 1, 2);
    grid->addWidget(transmitButton_, 1, 0, 2, 1);
    grid->addWidget(timerLabel_, 1, 1, Qt::AlignCenter);
    grid->addWidget(muteButton_, 2, 1, Qt::AlignCenter);
    // Extra width goes to the meter and transmit button; the right column stays as narrow as its
    // contents.
    grid->setColumnStretch(0, 1);

    connect(transmitButton_, &QPushButton::clicked, this, &TransmitBar::transmitClicked);
    connect(muteButton_, &QPushButton::clicked, this, &TransmitBar::muteClicked);
    setTransmitLook({ownCallsign, QStringLiteral("white"), QStringLiteral("black"), QStringLiteral("black"), false});
}

void TransmitBar::setTransmitLook(const ButtonLook& look)
{
    transmitButton_->setText(look.caption);
    transmitButton_->setEnabled(look.enabled);
    // The :disabled rule is more specific, so it overrides the text colour while the button is
    // off; the background is the same in both states.
    transmitButton_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; font: bold 18pt \"Helvetica\"; }"
                                                  "QPushButton:disabled { color: %3; }")
                                       .arg(look.background, look.text, look.disabledText));
}

void TransmitBar::setLevel(int level)
{
    // QProgressBar ignores a value outside its range, which would leave the old level standing;
    // clamped, 130 shows as 100 and -5 as 0.
    meter_->setValue(std::clamp(level, 0, 100));
}

void TransmitBar::setTimer(const QString& text, bool alarm)
{
    timerLabel_->setText(text);
    timerLabel_->setProperty("alarm", alarm);
    // An empty style sheet removes the red and lets the inherited style show again.
    timerLabel_->setStyleSheet(alarm ? QStringLiteral("background: red;") : QString());
}

void TransmitBar::setMuted(bool muted)
{
    muteButton_->setIcon(QIcon(paths_.resourcePath(muted ? QStringLiteral("DATA/spk_off.png") : QStringLiteral("DATA/spk_on.png"))));
    muteButton_->setProperty("muted", muted);
}

} // namespace quokka
