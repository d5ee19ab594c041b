// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTreeWidget>
#include <QUrl>
#include <functional>

namespace quokka {

// logOnline: the callsigns in the operator's room. A double-click opens the
// station's QRZ page.
class OnlineListView : public QTreeWidget {
    Q_OBJECT
public:
    // `lookupPage` gives the page of a callsign; `open` shows it in the operator's browser.
    OnlineListView(std::function<QUrl(const QString&)> lookupPage, std::function<void(const QUrl&)> open,
                   QWidget* parent = nullptr);

    // The list's whole new content, top row first.
    void showCalls(const QStringList& calls);
    void clearCalls();
    // logOnlineOnDoubleClick
    void logOnlineOnDoubleClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::function<QUrl(const QString&)> lookupPage_;
    std::function<void(const QUrl&)> open_;
};

} // namespace quokka
