// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ui/PlatformsPage.h"

#include "config/Settings.h"
#include "config/lang/Texts.h"
#include "shell/WhiteLabel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace quokka {

// Holds the account fields of two online logbook services side by side and copies them to and from
// a Settings. load() and storeInto() mirror each other field by field, so a new field needs a line
// in both as well as a row in the layout.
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
    // Masks what is displayed; text() still returns the characters typed, so storing and the
    // accessors work as for the other fields.
    for (QLineEdit* secret : {eqslPasswordEdit_, qrzPasswordEdit_, qrzApiKeyEdit_})
        secret->setEchoMode(QLineEdit::Password);

    auto* grid = new QGridLayout(this);
    auto heading = [this](const QString& text) {
        // The bold tags make this rich text, so the title is escaped before it is inserted.
        auto* label = new QLabel(QStringLiteral("<b>%1</b>").arg(text.toHtmlEscaped()), this);
        label->setWordWrap(true);
        return label;
    };
    // Each block takes two grid columns, captions in the first and fields in the second, so the
    // blocks start at columns 0 and 2. Row 0 is the heading, which spans both.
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
    // With three fields in each block, rows 0 to 3 are in use; the empty row 4 takes the spare
    // height and keeps the fields together at the top.
    grid->setRowStretch(4, 1);
}

void PlatformsPage::load(const Settings& settings)
{
    eqslUserEdit_->setText(settings.eqslUser);
    eqslPasswordEdit_->setText(settings.eqslPassword);
    eqslQthEdit_->setText(settings.eqslQth);
    qrzUserEdit_->setText(settings.qrzUser);
    qrzPasswordEdit_->setText(settings.qrzPassword);
    qrzApiKeyEdit_->setText(settings.qrzApiKey);
}

// Takes the text exactly as typed, without trimming, and leaves the other settings in values
// untouched.
void PlatformsPage::storeInto(Settings& values) const
{
    values.eqslUser = eqslUserEdit_->text();
    values.eqslPassword = eqslPasswordEdit_->text();
    values.eqslQth = eqslQthEdit_->text();
    values.qrzUser = qrzUserEdit_->text();
    values.qrzPassword = qrzPasswordEdit_->text();
    values.qrzApiKey = qrzApiKeyEdit_->text();
}

} // namespace quokka
