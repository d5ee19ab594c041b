// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/GeneralPage.h"

#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "settings/ui/Choosers.h"
#include "audio/AudioDevices.h"
#include "shell/WhiteLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quokka {

// Lets the operator edit the station, server, language and audio settings, copying them from a
// Settings into widgets and back. load() fills the whole page and ends in applyReloaded(), which
// alone serves a configuration reload. The master list, the DMR ids and the device lists can be
// replaced later through their own methods, each of which decides what the chooser shows
// afterwards. masters_ links the names shown to the hosts stored, so it must be set before a
// master can be shown or saved.
GeneralPage::GeneralPage(const Texts& texts, const DeviceLists& devices, QWidget* parent)
    : QGroupBox(QStringLiteral("General"), parent)
    , ownCallsignEdit_(new QLineEdit(this))
    , messageEdit_(new QLineEdit(this))
    , dmrIdChooser_(makeChooser({}, this))
    , query_(new QPushButton(texts("BTN_QUERY"), this))
    , accessCodeEdit_(new QLineEdit(this))
    , masterChooser_(makeChooser({}, this))
    , languageChooser_(makeChooser({QStringLiteral("Spanish"), QStringLiteral("English"), QStringLiteral("Português")}, this))
    , locationChooser_(makeChooser({QStringLiteral("Argentina"), QStringLiteral("International")}, this))
    , input_(makeChooser(devices.inputs, this))
    , output_(makeChooser(devices.outputs, this))
    , alwaysOnTopBox_(new QCheckBox(texts("SETTING_ALWAY_UP"), this))
    , beepBox_(new QCheckBox(texts("SETTING_BEEP"), this))
    , notificationsBox_(new QCheckBox(texts("SETTING_NOTIFY"), this))
    , updateIdsButton_(new QPushButton(texts("BTN_UPDATE_IDS"), this))
{
    setObjectName(QStringLiteral("generalPage"));
    ownCallsignEdit_->setObjectName(QStringLiteral("licencia"));
    notificationsBox_->setObjectName(QStringLiteral("notificationsBox"));
    // Only the display is masked; text() still returns the real code for storeInto().
    accessCodeEdit_->setEchoMode(QLineEdit::Password);
    dmrIdChooser_->setMinimumWidth(110);

    // The callsign is always upper case, whatever the operator types.
    connect(ownCallsignEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // setText() emits textChanged again, so this handler re-enters once; the second pass finds
        // the text already upper case and stops. The same path converts a callsign set by load().
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText() moves the cursor to the end. Restoring it lets the operator type in the
            // middle: "lu1abc" becomes "LU1ABC" with the cursor where it was.
            const int cursor = ownCallsignEdit_->cursorPosition();
            ownCallsignEdit_->setText(upper);
            ownCallsignEdit_->setCursorPosition(cursor);
        }
    });
    connect(query_, &QPushButton::clicked, this, [this] { emit queryDmrIdRequested(ownCallsignEdit_->text()); });
    connect(updateIdsButton_, &QPushButton::clicked, this, &GeneralPage::updateIdsRequested);

    auto* grid = new QGridLayout(this);
    int row = 0;
    // Captures row by reference, so each call takes the next line of the left-hand column pair (0
    // and 1).
    auto addLeft = [&](const QString& caption, QWidget* control) {
        grid->addWidget(whiteLabel(this, caption), row, 0);
        grid->addWidget(control, row, 1);
        ++row;
    };
    addLeft(texts("SETTING_CALL"), ownCallsignEdit_);
    addLeft(texts("SETTING_MSG"), messageEdit_);
    // The chooser and its query button share one grid cell through this container; the layout
    // makes it the parent of both.
    auto* dmr = new QWidget(this);
    auto* dmrRow = new QHBoxLayout(dmr);
    dmrRow->setContentsMargins(0, 0, 0, 0);
    dmrRow->addWidget(dmrIdChooser_, 1);
    dmrRow->addWidget(query_);
    addLeft(QStringLiteral("DMR id"), dmr);
    addLeft(texts("SETTING_CODE"), accessCodeEdit_);
    addLeft(texts("SETTING_SERVER"), masterChooser_);
    addLeft(texts("SETTING_LANG"), languageChooser_);
    addLeft(texts("SETTING_LOC"), locationChooser_);

    // Starts again at the top for the right-hand column pair (2 and 3), beside the rows already
    // filled.
    row = 0;
    // The label shows rich text, so the translated caption is escaped to keep a character such as
    // "<" from being read as markup.
    grid->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(texts("SETTING_AUDIO").toHtmlEscaped()), this), row++, 2, 1, 2);
    // A machine without devices of one kind shows no chooser for it.
    if (!devices.inputs.isEmpty()) {
        grid->addWidget(whiteLabel(this, texts("STRING_INPUT")), row, 2);
        grid->addWidget(input_, row++, 3);
    } else {
        // The chooser exists in any case, so the other methods need no null check. Outside the
        // layout it would be drawn over the page's corner unless hidden.
        input_->hide();
    }
    if (!devices.outputs.isEmpty()) {
        grid->addWidget(whiteLabel(this, texts("STRING_OUTPUT")), row, 2);
        grid->addWidget(output_, row++, 3);
    } else {
        output_->hide();
    }
    input_->setMaximumWidth(220);
    output_->setMaximumWidth(220);
    grid->addWidget(alwaysOnTopBox_, row++, 3);
    grid->addWidget(beepBox_, row++, 3);
    grid->addWidget(notificationsBox_, row++, 3);
    grid->addWidget(updateIdsButton_, row++, 3);
    // Both columns use at most rows 0 to 6: seven on the left; on the right a heading, up to two
    // choosers, three boxes and a button. Row 7 is empty and takes the spare height.
    grid->setRowStretch(7, 1);
}

void GeneralPage::offerDevices(const DeviceLists& devices)
{
    for (const auto& [chooser, entries] : {std::pair{input_, &devices.inputs}, std::pair{output_, &devices.outputs}}) {
        // Read before the refill, which clears a device no longer listed. If B is shown and only A
        // is offered now, the list becomes A, and showInChooser() then appends B and selects it.
        const QString shown = chooser->currentText();
        setChooserEntries(chooser, *entries);
        showInChooser(chooser, shown);
    }
}

void GeneralPage::load(const Settings& settings)
{
    ownCallsignEdit_->setText(settings.callsign);
    messageEdit_->setText(settings.roomMessage);
    // Without this, ids from an earlier query would stay listed beside the stored one. The box now
    // holds exactly one entry, "0" for an id of 0.
    dmrIdChooser_->clear();
    showInChooser(dmrIdChooser_, QString::number(settings.dmrId));
    accessCodeEdit_->setText(settings.accessCode);
    showInChooser(input_, settings.inputDevice);
    showInChooser(output_, settings.outputDevice);
    alwaysOnTopBox_->setChecked(settings.alwaysOnTop);
    beepBox_->setChecked(settings.beep);
    notificationsBox_->setChecked(settings.desktopNotifications);
    applyReloaded(settings);
}

void GeneralPage::applyReloaded(const Settings& settings)
{
    showInChooser(languageChooser_, settings.language);
    showInChooser(locationChooser_, settings.location);
    showMaster(settings.master);
}

void GeneralPage::setMasters(const MasterList& masters, const QString& configuredMaster)
{
    // Must come before showMaster(), which looks the name up in this copy.
    masters_ = masters;
    QStringList names;
    for (const MasterEntry& entry : masters)
        names << entry.name;
    setChooserEntries(masterChooser_, names);
    // setChooserEntries() has kept the master shown before if it is still offered; the configured
    // one now takes precedence when the list has it. The fallback below applies only if neither is
    // found.
    showMaster(configuredMaster);
    // A master the list no longer offers (or none at all) would leave the chooser empty, and Save
    // would then store no master: the first one offered stands in for it.
    if (masterChooser_->currentIndex() < 0 && masterChooser_->count() > 0)
        masterChooser_->setCurrentIndex(0);
}

void GeneralPage::showMaster(const QString& server)
{
    // The settings hold the server and the chooser lists names, hence the translation. With no
    // name for the server, the current choice stays.
    const QString name = masterNameFor(masters_, server);
    if (!name.isEmpty())
        masterChooser_->setCurrentIndex(masterChooser_->findText(name));
}

void GeneralPage::setDmrIds(const QStringList& ids)
{
    dmrIdChooser_->clear();
    // The single empty entry makes currentText() empty, which storeInto() turns into id 0.
    dmrIdChooser_->addItems(ids.isEmpty() ? QStringList{QString()} : ids);
    dmrIdChooser_->setCurrentIndex(0);
}

// Overwrites only this page's fields, so the caller passes in settings that already hold the rest.
void GeneralPage::storeInto(Settings& values) const
{
    values.callsign = ownCallsignEdit_->text();
    const QString dmr = dmrIdChooser_->currentText();
    // toLongLong() also gives 0 for text that is not a number.
    values.dmrId = dmr.isEmpty() ? 0 : dmr.toLongLong();
    values.message = messageEdit_->text();
    values.accessCode = accessCodeEdit_->text();
    // Until the master list has loaded there is nothing to choose from: keep the master in force.
    // An empty master is never stored: nothing could connect after it.
    const QString chosenMaster = masterHostFor(masters_, masterChooser_->currentText());
    if (!chosenMaster.isEmpty())
        values.master = chosenMaster;
    values.alwaysOnTop = alwaysOnTopBox_->isChecked() ? 1 : 0;
    values.beep = beepBox_->isChecked() ? 1 : 0;
    values.desktopNotifications = notificationsBox_->isChecked();
    values.inputDevice = input_->currentText();
    values.outputDevice = output_->currentText();
    values.language = languageChooser_->currentText();
    values.location = locationChooser_->currentText();
}

} // namespace quokka
