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

GeneralPage::GeneralPage(const Texts& texts, const DeviceLists& devices, QWidget* parent)
    : QGroupBox(QStringLiteral("General"), parent)
    , licencia_(new QLineEdit(this))
    , mensaje_tx_(new QLineEdit(this))
    , combo_dmrid_(makeChooser({}, this))
    , query_(new QPushButton(texts("BTN_QUERY"), this))
    , codepass_(new QLineEdit(this))
    , combo_servers_(makeChooser({}, this))
    , combo_lang_(makeChooser({QStringLiteral("Spanish"), QStringLiteral("English"), QStringLiteral("Português")}, this))
    , combo_loc_(makeChooser({QStringLiteral("Argentina"), QStringLiteral("International")}, this))
    , input_(makeChooser(devices.inputs, this))
    , output_(makeChooser(devices.outputs, this))
    , chkbox_(new QCheckBox(texts("SETTING_ALWAY_UP"), this))
    , chkbox_beep_(new QCheckBox(texts("SETTING_BEEP"), this))
    , updateuserids_(new QPushButton(texts("BTN_UPDATE_IDS"), this))
{
    setObjectName(QStringLiteral("generalPage"));
    licencia_->setObjectName(QStringLiteral("licencia"));
    codepass_->setEchoMode(QLineEdit::Password);
    combo_dmrid_->setMinimumWidth(110);

    // The callsign is always upper case, whatever the operator types.
    connect(licencia_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = licencia_->cursorPosition();
            licencia_->setText(upper);
            licencia_->setCursorPosition(cursor);
        }
    });
    connect(query_, &QPushButton::clicked, this, [this] { emit queryDmrIdRequested(licencia_->text()); });
    connect(updateuserids_, &QPushButton::clicked, this, &GeneralPage::updateIdsRequested);

    auto* grid = new QGridLayout(this);
    int row = 0;
    auto addLeft = [&](const QString& caption, QWidget* control) {
        grid->addWidget(whiteLabel(this, caption), row, 0);
        grid->addWidget(control, row, 1);
        ++row;
    };
    addLeft(texts("SETTING_CALL"), licencia_);
    addLeft(texts("SETTING_MSG"), mensaje_tx_);
    auto* dmr = new QWidget(this);
    auto* dmrRow = new QHBoxLayout(dmr);
    dmrRow->setContentsMargins(0, 0, 0, 0);
    dmrRow->addWidget(combo_dmrid_, 1);
    dmrRow->addWidget(query_);
    addLeft(QStringLiteral("DMR id"), dmr);
    addLeft(texts("SETTING_CODE"), codepass_);
    addLeft(texts("SETTING_SERVER"), combo_servers_);
    addLeft(texts("SETTING_LANG"), combo_lang_);
    addLeft(texts("SETTING_LOC"), combo_loc_);

    row = 0;
    grid->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(texts("SETTING_AUDIO").toHtmlEscaped()), this), row++, 2, 1, 2);
    // A machine without devices of one kind shows no chooser for it.
    if (!devices.inputs.isEmpty()) {
        grid->addWidget(whiteLabel(this, texts("STRING_INPUT")), row, 2);
        grid->addWidget(input_, row++, 3);
    } else {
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
    grid->addWidget(chkbox_, row++, 3);
    grid->addWidget(chkbox_beep_, row++, 3);
    grid->addWidget(updateuserids_, row++, 3);
    grid->setRowStretch(7, 1);
}

void GeneralPage::load(const Settings& settings)
{
    licencia_->setText(settings.my_call);
    mensaje_tx_->setText(settings.mensaje);
    combo_dmrid_->clear();
    showInChooser(combo_dmrid_, QString::number(settings.dmrid));
    codepass_->setText(settings.pass_code);
    showInChooser(input_, settings.invar);
    showInChooser(output_, settings.outvar);
    chkbox_->setChecked(settings.alway_on_top == 1);
    chkbox_beep_->setChecked(settings.beep == 1);
    applyReloaded(settings);
}

void GeneralPage::applyReloaded(const Settings& settings)
{
    showInChooser(combo_lang_, settings.lang_seteo);
    showInChooser(combo_loc_, settings.loc_seteo);
    combo_servers_set(settings.ip_address);
}

void GeneralPage::setMasters(const MasterList& masters, const QString& configuredMaster)
{
    masters_ = masters;
    QStringList names;
    for (const MasterEntry& entry : masters)
        names << entry.name;
    setChooserEntries(combo_servers_, names);
    combo_servers_set(configuredMaster);
}

void GeneralPage::combo_servers_set(const QString& server)
{
    const QString name = masterNameFor(masters_, server);
    if (!name.isEmpty())
        combo_servers_->setCurrentIndex(combo_servers_->findText(name));
}

void GeneralPage::setDmrIds(const QStringList& ids)
{
    combo_dmrid_->clear();
    combo_dmrid_->addItems(ids.isEmpty() ? QStringList{QString()} : ids);
    combo_dmrid_->setCurrentIndex(0);
}

void GeneralPage::storeInto(Settings& values) const
{
    values.my_call = licencia_->text();
    const QString dmr = combo_dmrid_->currentText();
    values.dmrid = dmr.isEmpty() ? 0 : dmr.toLongLong();
    values.message = mensaje_tx_->text();
    values.pass_code = codepass_->text();
    // Until the master list has loaded there is nothing to choose from: keep the master in force.
    if (!masters_.isEmpty())
        values.master = get_combo_servers(masters_, combo_servers_->currentText());
    values.alway_on_top = chkbox_->isChecked() ? 1 : 0;
    values.beep = chkbox_beep_->isChecked() ? 1 : 0;
    values.invar = input_->currentText();
    values.outvar = output_->currentText();
    values.lang_seteo = combo_lang_->currentText();
    values.loc_seteo = combo_loc_->currentText();
}

} // namespace quokka
