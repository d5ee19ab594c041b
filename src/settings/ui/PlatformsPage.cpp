// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/PlatformsPage.h"

#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "shell/WhiteLabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace quokka {

PlatformsPage::PlatformsPage(const Texts& texts, QWidget* parent)
    : QGroupBox(texts("SETTING_OTHER"), parent)
    , eqslUserEdit_(new QLineEdit(this))
    , eqslPasswordEdit_(new QLineEdit(this))
    , eqslQthEdit_(new QLineEdit(this))
    , qrzUserEdit_(new QLineEdit(this))
    , qrzPasswordEdit_(new QLineEdit(this))
    , qrzApiKeyEdit_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("platformsPage"));
    for (QLineEdit* secret : {eqslPasswordEdit_, qrzPasswordEdit_, qrzApiKeyEdit_})
        secret->setEchoMode(QLineEdit::Password);

    auto* grid = new QGridLayout(this);
    auto heading = [this](const QString& text) {
        auto* label = new QLabel(QStringLiteral("<b>%1</b>").arg(text.toHtmlEscaped()), this);
        label->setWordWrap(true);
        return label;
    };
    auto block = [&](int column, const QString& title, const QList<QPair<QString, QLineEdit*>>& rows) {
        grid->addWidget(heading(title), 0, column, 1, 2);
        int row = 1;
        for (const auto& [caption, field] : rows) {
            grid->addWidget(whiteLabel(this, caption), row, column);
            grid->addWidget(field, row++, column + 1);
        }
    };
    block(0, texts("CUENTA_EQSL"),
          {{texts("LOGIN_USER"), eqslUserEdit_}, {texts("LOGIN_PASS"), eqslPasswordEdit_}, {texts("NAME_QTH"), eqslQthEdit_}});
    block(2, texts("CUENTA_QRZ"),
          {{texts("LOGIN_USER"), qrzUserEdit_}, {texts("LOGIN_PASS"), qrzPasswordEdit_}, {QStringLiteral("QRZ Logbook API"), qrzApiKeyEdit_}});
    grid->setRowStretch(4, 1);
}

void PlatformsPage::load(const Settings& settings)
{
    eqslUserEdit_->setText(settings.usereQSL);
    eqslPasswordEdit_->setText(settings.passeQSL);
    eqslQthEdit_->setText(settings.qtheQSL);
    qrzUserEdit_->setText(settings.userQRZ);
    qrzPasswordEdit_->setText(settings.passQRZ);
    qrzApiKeyEdit_->setText(settings.apikey_QRZ);
}

void PlatformsPage::storeInto(Settings& values) const
{
    values.usereQSL = eqslUserEdit_->text();
    values.passeQSL = eqslPasswordEdit_->text();
    values.qtheQSL = eqslQthEdit_->text();
    values.userQRZ = qrzUserEdit_->text();
    values.passQRZ = qrzPasswordEdit_->text();
    values.apikey_QRZ = qrzApiKeyEdit_->text();
}

} // namespace quokka
