// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/TxControlPage.h"

#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "settings/ui/Choosers.h"
#include "settings/ui/PttKeySettings.h"
#include "settings/ui/RadioControlSettings.h"
#include "shell/WhiteLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace quokka {

TxControlPage::TxControlPage(const Texts& texts, const QStringList& ports, QWidget* parent)
    : QGroupBox(texts("TAB_TXCTRL"), parent)
    , txControlChooser_(makeChooser({QStringLiteral("Manual"), QStringLiteral("Serial RTS"), QStringLiteral("Serial DTR")}, this))
    , txPortChooser_(makeChooser(ports, this))
    , ctrlKeyPttBox_(new QCheckBox(texts("SETTING_KEY_CTRL"), this))
    , timeoutChooser_(makeChooser({QStringLiteral("60"), QStringLiteral("120"), QStringLiteral("180"), QStringLiteral("240"),
                              QStringLiteral("300")},
                             this))
    , highPassBox_(new QCheckBox(texts("SETTING_TX_HIGHPASS"), this))
    , noiseSuppressionBox_(new QCheckBox(texts("SETTING_TX_DENOISE"), this))
    , gainControlBox_(new QCheckBox(texts("SETTING_TX_AGC"), this))
    , pttKeys_(new PttKeySettings(texts, this))
    , radio_(new RadioControlSettings(texts, ports, txControlChooser_, this))
{
    setObjectName(QStringLiteral("txControlPage"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(whiteLabel(this, texts("SETTING_TXCTRL")), 0, 0);
    grid->addWidget(txControlChooser_, 0, 1);
    grid->addWidget(whiteLabel(this, texts("SETTING_SERIAL_PORT")), 1, 0);
    grid->addWidget(txPortChooser_, 1, 1);
    grid->addWidget(ctrlKeyPttBox_, 2, 1);
    grid->addWidget(whiteLabel(this, texts("SETTING_TOT")), 3, 0);
    grid->addWidget(timeoutChooser_, 3, 1);
    grid->addWidget(whiteLabel(this, texts("SETTING_TX_AUDIO")), 4, 0);
    grid->addWidget(highPassBox_, 4, 1);
    grid->addWidget(noiseSuppressionBox_, 5, 1);
    grid->addWidget(gainControlBox_, 6, 1);
    grid->addWidget(pttKeys_, 7, 0, 1, 3);
    grid->setRowStretch(8, 1);
    grid->addWidget(radio_, 0, 2, 7, 1, Qt::AlignTop);
    grid->setColumnStretch(2, 1);
    connect(txControlChooser_, &QComboBox::activated, this, &TxControlPage::txControlChanged);
}

void TxControlPage::addSection(QWidget* section)
{
    auto* grid = static_cast<QGridLayout*>(layout());
    const int row = grid->rowCount();
    for (int r = 0; r < row; ++r)
        grid->setRowStretch(r, 0);
    grid->addWidget(section, row, 0, 1, 3);
    grid->setRowStretch(row + 1, 1);
}

void TxControlPage::txControlChanged()
{
    txPortChooser_->setEnabled(txControlChooser_->currentText().startsWith(QLatin1String("Serial")));
}

void TxControlPage::load(const Settings& settings)
{
    applyReloaded(settings);
    selectIfOffered(txPortChooser_, settings.txPort);
    ctrlKeyPttBox_->setChecked(settings.ctrlKeyPtt);
    highPassBox_->setChecked(settings.txHighPass);
    noiseSuppressionBox_->setChecked(settings.txNoiseSuppression);
    gainControlBox_->setChecked(settings.txGainControl);
    pttKeys_->load(settings);
    radio_->load(settings);
}

void TxControlPage::applyReloaded(const Settings& settings)
{
    showInChooser(txControlChooser_, settings.txControl);
    txControlChanged();
    showInChooser(timeoutChooser_, QString::number(settings.transmitTimeoutSeconds));
}

void TxControlPage::storeInto(Settings& values) const
{
    values.txControl = txControlChooser_->currentText();
    values.ctrlKeyPtt = ctrlKeyPttBox_->isChecked() ? 1 : 0;
    pttKeys_->storeInto(values);
    radio_->storeInto(values);
    values.txPort =
        values.txControl.startsWith(QLatin1String("Serial")) ? txPortChooser_->currentText() : QString();
    // A chooser showing no number (a hand-edited file) times out after the default.
    bool ok = false;
    const int seconds = timeoutChooser_->currentText().toInt(&ok);
    values.transmitTimeoutSeconds = ok ? seconds : Settings{}.transmitTimeoutSeconds;
    values.txHighPass = highPassBox_->isChecked();
    values.txNoiseSuppression = noiseSuppressionBox_->isChecked();
    values.txGainControl = gainControlBox_->isChecked();
}

} // namespace quokka
