// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/RadioControlSettings.h"

#include "base/HamlibRig.h"
#include "config/RadioControl.h"
#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "shell/WhiteLabel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace quokka {

// Edits the rig model, port and speed, and enables those fields according to a TX-control chooser
// that the caller supplies. The constructor adds the Hamlib modes to that chooser and follows its
// text through modeChanged(). Model and speed are kept as numbers in the entries' item data, which
// load() searches and storeInto() reads back, so their captions can change freely. The port is
// plain text.
RadioControlSettings::RadioControlSettings(const Texts& texts, const QStringList& serialPorts,
                                           QComboBox* txControlChooser, QWidget* parent)
    : QWidget(parent)
    , txControlChooser_(txControlChooser)
    , modelChooser_(new QComboBox(this))
    , portChooser_(new QComboBox(this))
    , speedChooser_(new QComboBox(this))
{
    setObjectName(QStringLiteral("radioControlSettings"));
    txControlChooser_->addItems({kHamlibCat, kHamlibCm108});

    modelChooser_->setObjectName(QStringLiteral("rigModelChooser"));
    // Beside the page's other fields: long model names are cut in the closed box, not the page.
    modelChooser_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the size policy above, the closed box asks for room for about 22 characters, however
    // long the longest model name is.
    modelChooser_->setMinimumContentsLength(22);
    for (const RigModel& model : hamlibRigModels())
        modelChooser_->addItem(QStringLiteral("%1 (%2)").arg(model.name).arg(model.number), model.number);
    portChooser_->setObjectName(QStringLiteral("rigPortChooser"));
    portChooser_->setEditable(true);
    portChooser_->addItems(serialPorts);
    speedChooser_->setObjectName(QStringLiteral("rigSpeedChooser"));
    // The data value 0 stands for the default speed, so it is stored like any other number.
    speedChooser_->addItem(texts("RIG_SPEED_DEFAULT"), 0);
    for (int baud : {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200})
        speedChooser_->addItem(QString::number(baud), baud);

    auto* hint = new QLabel(texts("RIG_PORT_HINT"), this);
    hint->setWordWrap(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(whiteLabel(this, texts("SETTING_RIG_MODEL")), 0, 0);
    grid->addWidget(modelChooser_, 0, 1);
    grid->addWidget(whiteLabel(this, texts("SETTING_RIG_PORT")), 1, 0);
    grid->addWidget(portChooser_, 1, 1);
    grid->addWidget(whiteLabel(this, texts("SETTING_RIG_SPEED")), 2, 0);
    grid->addWidget(speedChooser_, 2, 1);
    grid->addWidget(hint, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    connect(txControlChooser_, &QComboBox::currentTextChanged, this, &RadioControlSettings::modeChanged);
    // The connection reports only later changes, so the fields are matched to the current mode
    // once here.
    modeChanged();
}

void RadioControlSettings::modeChanged()
{
    const QString mode = txControlChooser_->currentText();
    modelChooser_->setEnabled(mode == kHamlibCat);
    speedChooser_->setEnabled(mode == kHamlibCat);
    // The port follows the wider test, so it can be enabled while model and speed are not.
    portChooser_->setEnabled(isHamlibControl(mode));
}

void RadioControlSettings::selectNumber(QComboBox* chooser, int number, const QString& textIfMissing)
{
    // findData() compares the stored number, not the caption, and gives -1 if no entry has it. A
    // speed of 14400 is not in the list, so it is appended as "14400" with that number and then
    // selected.
    int index = chooser->findData(number);
    if (index < 0) {
        chooser->addItem(textIfMissing, number);
        index = chooser->count() - 1;
    }
    chooser->setCurrentIndex(index);
}

void RadioControlSettings::load(const Settings& settings)
{
    // An unknown model has no name to show, so its number in brackets serves as the caption.
    selectNumber(modelChooser_, settings.rigModel, QStringLiteral("(%1)").arg(settings.rigModel));
    selectNumber(speedChooser_, settings.rigSpeed, QString::number(settings.rigSpeed));
    // In an editable box this sets the text even if no entry matches, so a typed port comes back
    // as it was.
    portChooser_->setCurrentText(settings.rigPort);
}

// Reads the fields whether enabled or not, so switching to another mode does not lose the rig's
// values.
void RadioControlSettings::storeInto(Settings& values) const
{
    // With nothing selected, currentData() is invalid and toInt() gives 0.
    values.rigModel = modelChooser_->currentData().toInt();
    values.rigPort = portChooser_->currentText().trimmed();
    values.rigSpeed = speedChooser_->currentData().toInt();
}

} // namespace quokka
