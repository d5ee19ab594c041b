// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/PttKeySettings.h"

#include "config/PttKey.h"
#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "shell/WhiteLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace quokka {

// Lets the operator choose the push-to-talk key by pressing it, and pairs that button with the
// global shortcut's check box and note. A click starts listening; a key with a name, or the loss
// of focus, ends it through setKeyName(). keyName_ changes only there, so a save while listening
// still stores the previous key. The button keeps a reference to the texts, which must outlive it.
PttKeyButton::PttKeyButton(const Texts& texts, QWidget* parent) : QPushButton(parent), texts_(texts)
{
    setObjectName(QStringLiteral("pttKeyButton"));
    setKeyName(QLatin1String(PttKey::kDefaultName));
    connect(this, &QPushButton::clicked, this, &PttKeyButton::listen);
}

void PttKeyButton::setKeyName(const QString& name)
{
    keyName_ = name;
    listening_ = false;
    setText(name);
}

void PttKeyButton::listen()
{
    listening_ = true;
    setText(texts_("PTT_KEY_PRESS"));
    // Key presses reach only the focused widget, and not every platform focuses a button on a
    // click.
    setFocus(Qt::OtherFocusReason);
}

void PttKeyButton::keyPressEvent(QKeyEvent* event)
{
    // When not listening, keys act as on any button, so Space still clicks it.
    if (!listening_) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // A key without a name is swallowed and listening goes on.
    const QString name = PttKey::nameOf(event->key());
    if (!name.isEmpty())
        setKeyName(name);
    event->accept();
}

void PttKeyButton::focusOutEvent(QFocusEvent* event)
{
    // Setting the unchanged name again restores the caption and stops listening.
    if (listening_)
        setKeyName(keyName_);
    QPushButton::focusOutEvent(event);
}

PttKeySettings::PttKeySettings(const Texts& texts, QWidget* parent)
    : QWidget(parent)
    , keyButton_(new PttKeyButton(texts, this))
    , globalKeyBox_(new QCheckBox(texts("SETTING_GLOBAL_PTT"), this))
    , globalKeyNote_(new QLabel(this))
{
    globalKeyBox_->setObjectName(QStringLiteral("globalPttBox"));
    globalKeyNote_->setObjectName(QStringLiteral("globalPttNote"));
    globalKeyNote_->setWordWrap(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(whiteLabel(this, texts("SETTING_PTT_KEY")), 0, 0);
    grid->addWidget(keyButton_, 0, 1);
    grid->addWidget(globalKeyBox_, 1, 1);
    grid->addWidget(globalKeyNote_, 2, 0, 1, 3);
    grid->setColumnStretch(2, 1);
}

void PttKeySettings::load(const Settings& settings)
{
    keyButton_->setKeyName(settings.pttKey);
    globalKeyBox_->setChecked(settings.globalPtt);
}

void PttKeySettings::storeInto(Settings& values) const
{
    values.pttKey = keyButton_->keyName();
    values.globalPtt = globalKeyBox_->isChecked();
}

void PttKeySettings::showGlobalKeyNote(const QString& note)
{
    globalKeyNote_->setText(note);
    // Hiding an empty note keeps it from taking up a row.
    globalKeyNote_->setVisible(!note.isEmpty());
}

} // namespace quokka
