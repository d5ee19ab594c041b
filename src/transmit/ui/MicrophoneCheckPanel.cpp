// SPDX-License-Identifier: GPL-3.0-or-later
#include "transmit/ui/MicrophoneCheckPanel.h"

#include "config/lang/Texts.h"
#include "shell/WhiteLabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace quokka {
namespace {

// Lays out the microphone check's controls and keeps them in step with a MicrophoneCheck by
// polling it. start() asks whether anything forbids a check, begins one, locks the button and
// starts a 50 ms timer. Each tick runs follow(), which copies both levels and the phase to the
// widgets and, once the check no longer runs, stops the timer and unlocks the button. cancel()
// goes through follow() too, so both ways of ending share one clean-up.
QProgressBar* makeMeter(QWidget* parent, const char* name)
{
    // The transmit bar's scale: the frame's RMS divided by 100.
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

} // namespace

MicrophoneCheckPanel::MicrophoneCheckPanel(Context context, QWidget* parent)
    : QWidget(parent)
    , context_(std::move(context))
    , button_(new QPushButton(context_.texts("MIC_CHECK_START"), this))
    , raw_(makeMeter(this, "micCheckRaw"))
    , processed_(makeMeter(this, "micCheckProcessed"))
    , status_(new QLabel(this))
{
    setObjectName(QStringLiteral("microphoneCheck"));
    button_->setObjectName(QStringLiteral("micCheckButton"));
    status_->setObjectName(QStringLiteral("micCheckStatus"));
    status_->setWordWrap(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(whiteLabel(this, context_.texts("MIC_CHECK")), 0, 0);
    grid->addWidget(button_, 0, 1);
    grid->addWidget(whiteLabel(this, context_.texts("MIC_CHECK_RAW")), 1, 0);
    grid->addWidget(raw_, 1, 1);
    grid->addWidget(whiteLabel(this, context_.texts("MIC_CHECK_PROCESSED")), 2, 0);
    grid->addWidget(processed_, 2, 1);
    // The status line spans all three columns. Column 2 holds nothing else and takes the spare
    // width, so the button and the meters do not stretch with the page.
    grid->addWidget(status_, 3, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    connect(button_, &QPushButton::clicked, this, &MicrophoneCheckPanel::start);
    timer_.setInterval(50);
    connect(&timer_, &QTimer::timeout, this, &MicrophoneCheckPanel::follow);
}

MicrophoneCheckPanel::~MicrophoneCheckPanel() = default;

void MicrophoneCheckPanel::start()
{
    if (check_.running())
        return;
    // A missing `refusal` counts as no objection. `request` has no such fallback and must be set.
    const QString refusal = context_.refusal ? context_.refusal() : QString();
    if (!refusal.isEmpty()) {
        status_->setText(refusal);
        return;
    }
    if (!check_.start(context_.request()))
        return;
    button_->setEnabled(false);
    show(MicrophoneCheck::Phase::Recording);
    timer_.start();
}

void MicrophoneCheckPanel::cancel()
{
    if (!check_.running())
        return;
    check_.cancel();
    // Called directly, so the widgets need not wait for the next tick.
    follow();
}

void MicrophoneCheckPanel::follow()
{
    // QProgressBar ignores a value outside its range, so without the cap a level of 130 would
    // leave the bar where it was instead of filling it.
    raw_->setValue(std::min(check_.rawMeter().value(), 100));
    processed_->setValue(std::min(check_.processedMeter().value(), 100));
    const MicrophoneCheck::Phase phase = check_.phase();
    if (phase != shown_)
        show(phase);
    if (!check_.running()) {
        timer_.stop();
        button_->setEnabled(true);
    }
}

void MicrophoneCheckPanel::show(MicrophoneCheck::Phase phase)
{
    shown_ = phase;
    switch (phase) {
    case MicrophoneCheck::Phase::Idle:
        status_->clear();
        break;
    case MicrophoneCheck::Phase::Recording:
        status_->setText(context_.texts("MIC_CHECK_RECORDING"));
        break;
    case MicrophoneCheck::Phase::Playing:
        status_->setText(context_.texts("MIC_CHECK_PLAYING"));
        break;
    case MicrophoneCheck::Phase::Done:
        status_->setText(context_.texts("MIC_CHECK_DONE"));
        break;
    case MicrophoneCheck::Phase::Failed:
        status_->setText(context_.texts.format("MIC_CHECK_FAILED", check_.error()).trimmed());
        break;
    }
}

} // namespace quokka
