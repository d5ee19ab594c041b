// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/RxControlPage.h"

#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "settings/ui/Choosers.h"
#include "shell/WhiteLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

namespace quokka {
namespace {

// Edits how reception is detected, with the VOX values, the serial port and the levelling switch,
// and copies them to and from a Settings. The chosen control decides which fields are enabled:
// rxControlChanged() runs when the operator picks an entry and when applyReloaded() sets one.
// load() does the same as a reload and then selects the port as well. The entry texts are also the
// stored values and are compared literally, so they must not be translated or reworded on their
// own.
QSpinBox* makeSpin(int low, int high, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    // QSpinBox clamps what setValue() gives it: with a range of 1 to 500, a loaded 0 shows as 1
    // and is stored as 1.
    spin->setRange(low, high);
    return spin;
}

} // namespace

RxControlPage::RxControlPage(const Texts& texts, const QStringList& serialPortNames, QWidget* parent)
    : QGroupBox(texts("TAB_RXCTRL"), parent)
    , rxControlChooser_(makeChooser({QStringLiteral("Manual"), QStringLiteral("VOX"), QStringLiteral("Serial CD"),
                                 QStringLiteral("Serial CTS"), QStringLiteral("Serial DSR")},
                                this))
    , voxThresholdBox_(makeSpin(1, 32767, this))
    , voxDelayBox_(makeSpin(1, 500, this))
    , voxReturnBox_(makeSpin(1, 50, this))
    , rxPortChooser_(makeChooser(serialPortNames, this))
    , levellingBox_(new QCheckBox(texts("SETTING_RX_LEVEL"), this))
{
    setObjectName(QStringLiteral("rxControlPage"));
    auto* grid = new QGridLayout(this);
    int row = 0;
    // The first pair spells out its type so that the whole list takes it; the controls are of
    // different classes and meet as QWidget pointers.
    for (const auto& [caption, control] : {std::pair<QString, QWidget*>{texts("SETTING_RXCTRL"), rxControlChooser_},
                                           {texts("STRING_VOX_THRESHOLD"), voxThresholdBox_},
                                           {texts("STRING_VOX_DELAY"), voxDelayBox_},
                                           {texts("STRING_VOX_RETURN"), voxReturnBox_},
                                           {texts("SETTING_SERIAL_PORT"), rxPortChooser_}}) {
        grid->addWidget(whiteLabel(this, caption), row, 0);
        grid->addWidget(control, row++, 1);
    }
    levellingBox_->setObjectName(QStringLiteral("rxLevelBox"));
    grid->addWidget(levellingBox_, row++, 1);
    // Five controls fill rows 0 to 4 and the check box row 5, so row is now 6, an empty row that
    // takes the spare height.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
    // activated fires only when the operator picks an entry, not on setCurrentIndex(). Code that
    // changes the choice must call rxControlChanged() itself.
    connect(rxControlChooser_, &QComboBox::activated, this, &RxControlPage::rxControlChanged);
}

void RxControlPage::rxControlChanged()
{
    // "Manual" matches neither branch that sets a flag, so both stay false and all four dependent
    // fields are disabled. The prefix test covers the three serial lines at once.
    const QString control = rxControlChooser_->currentText();
    bool vox = false;
    bool serial = false;
    if (control == QLatin1String("VOX"))
        vox = true;
    else if (control.startsWith(QLatin1String("Serial")))
        serial = true;
    else if (control != QLatin1String("Manual"))
        return; // an unknown choice leaves the controls as they are
    for (QWidget* spin : {static_cast<QWidget*>(voxThresholdBox_), static_cast<QWidget*>(voxDelayBox_),
                          static_cast<QWidget*>(voxReturnBox_)})
        spin->setEnabled(vox);
    rxPortChooser_->setEnabled(serial);
}

void RxControlPage::load(const Settings& settings)
{
    applyReloaded(settings);
    // Unlike the control above, a port that is not offered is not added: the chooser then shows
    // nothing.
    selectIfOffered(rxPortChooser_, settings.rxPort);
}

void RxControlPage::applyReloaded(const Settings& settings)
{
    showInChooser(rxControlChooser_, settings.rxControl);
    // Needed because showInChooser() does not trigger activated; without it the enabled fields
    // would still match the previous control.
    rxControlChanged();
    voxThresholdBox_->setValue(settings.voxThreshold);
    voxDelayBox_->setValue(settings.voxDelay);
    voxReturnBox_->setValue(settings.voxReturnTenths);
    levellingBox_->setChecked(settings.rxLevelling);
}

void RxControlPage::storeInto(Settings& values) const
{
    values.rxControl = rxControlChooser_->currentText();
    values.voxThreshold = voxThresholdBox_->value();
    values.voxDelay = voxDelayBox_->value();
    values.voxReturnTenths = voxReturnBox_->value();
    // Uses the control stored a few lines above, so that assignment must come first. With "VOX"
    // the port is stored empty, even if the disabled chooser still shows one.
    values.rxPort = values.rxControl.startsWith(QLatin1String("Serial")) ? rxPortChooser_->currentText() : QString();
    values.rxLevelling = levellingBox_->isChecked();
}

} // namespace quokka
