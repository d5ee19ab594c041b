// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/AboutPage.h"

#include "config/lang/Texts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quokka {

// Shows the about text in a sunken frame, as one selectable label of fixed width in the top left
// corner; aboutText() gathers the text from the language table.
AboutPage::AboutPage(const Texts& texts, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("page"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);

    message_ = new QLabel(aboutText(texts), this);
    message_->setObjectName(QStringLiteral("aboutMessage"));
    message_->setFixedWidth(500);
    // Characters that look like markup are shown as they are.
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(message_, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch();
}

QString AboutPage::aboutText(const Texts& texts)
{
    QString text;
    // The English table supplies only the key names; the words come from `texts`. The pieces are
    // joined in the order of keys() with nothing between them, so any line break must be in the
    // texts themselves.
    for (const QString& key : Texts::keys(Texts::Language::English)) {
        if (key.startsWith(QLatin1String("aboutText")))
            text += texts.get(qPrintable(key));
    }
    return text;
}

} // namespace quokka
