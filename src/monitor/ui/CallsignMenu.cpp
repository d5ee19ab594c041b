// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitor/ui/CallsignMenu.h"

#include "config/lang/Texts.h"
#include "monitor/ui/TransmissionLogView.h"
#include "station/CallsignLinks.h"

#include <QMenu>

namespace quokka {

// Attaches a context menu to the transmission log and passes the chosen station to the callbacks
// in Actions. A right-click goes through menuAt, which selects the row and builds the menu; the
// entries read the selection again through selectedCall when they are triggered.
CallsignMenu::CallsignMenu(TransmissionLogView& list, const Texts& texts, const Services& services, Actions actions)
    : QObject(&list), list_(list), texts_(texts), services_(services), actions_(std::move(actions))
{
    list_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (QMenu* menu = menuAt(pos))
            menu->popup(list_.viewport()->mapToGlobal(pos));
    });
}

CallsignMenu::~CallsignMenu() = default;

QString CallsignMenu::selectedCall() const
{
    const QTreeWidgetItem* item = list_.currentItem();
    // Column 1 holds the callsign, which transmissionLogRow pads with blanks to 10 characters,
    // hence the trim.
    return item ? item->text(1).trimmed() : QString();
}

QMenu* CallsignMenu::menuAt(const QPoint& pos)
{
    QTreeWidgetItem* item = list_.itemAt(pos);
    if (!item)
        return nullptr;
    // Must happen before an entry is triggered, because the entries act on the current item and
    // not on pos.
    list_.setCurrentItem(item);

    // Replacing the pointer deletes the previous menu, so a pointer returned by an earlier menuAt
    // call is then invalid.
    menu_ = std::make_unique<QMenu>(&list_);
    auto lookUp = [this](QUrl (*address)(const Services&, const QString&)) {
        return [this, address] {
            const QString call = selectedCall();
            if (CallsignLinks::isLookupCallsign(call) && actions_.openInBrowser)
                actions_.openInBrowser(address(services_, call));
        };
    };
    menu_->addAction(QStringLiteral("QRZ"), this, lookUp(&CallsignLinks::qrzPage));
    menu_->addAction(CallsignLinks::aprsMapLabel(), this, lookUp(&CallsignLinks::aprsMap));
    menu_->addAction(QStringLiteral("Brandmeister"), this, lookUp(&CallsignLinks::brandmeisterProfile));
    menu_->addAction(texts_("ADD_LOGBOOK"), this, [this] {
        const QString call = selectedCall();
        if (!call.isEmpty() && actions_.addToLogbook)
            actions_.addToLogbook(call);
    });
    return menu_.get();
}

} // namespace quokka
