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
    , eqsl_user_(new QLineEdit(this))
    , eqsl_pass_(new QLineEdit(this))
    , eqsl_qth_(new QLineEdit(this))
    , qrz_user_(new QLineEdit(this))
    , qrz_pass_(new QLineEdit(this))
    , qrz_keyapi_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("platformsPage"));
    for (QLineEdit* secret : {eqsl_pass_, qrz_pass_, qrz_keyapi_})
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
          {{texts("LOGIN_USER"), eqsl_user_}, {texts("LOGIN_PASS"), eqsl_pass_}, {texts("NAME_QTH"), eqsl_qth_}});
    block(2, texts("CUENTA_QRZ"),
          {{texts("LOGIN_USER"), qrz_user_}, {texts("LOGIN_PASS"), qrz_pass_}, {QStringLiteral("QRZ Logbook API"), qrz_keyapi_}});
    grid->setRowStretch(4, 1);
}

void PlatformsPage::load(const Settings& settings)
{
    eqsl_user_->setText(settings.usereQSL);
    eqsl_pass_->setText(settings.passeQSL);
    eqsl_qth_->setText(settings.qtheQSL);
    qrz_user_->setText(settings.userQRZ);
    qrz_pass_->setText(settings.passQRZ);
    qrz_keyapi_->setText(settings.apikey_QRZ);
}

void PlatformsPage::storeInto(Settings& values) const
{
    values.usereQSL = eqsl_user_->text();
    values.passeQSL = eqsl_pass_->text();
    values.qtheQSL = eqsl_qth_->text();
    values.userQRZ = qrz_user_->text();
    values.passQRZ = qrz_pass_->text();
    values.apikey_QRZ = qrz_keyapi_->text();
}

} // namespace quokka
