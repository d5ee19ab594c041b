// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>

class QMenu;
class QPoint;

namespace quokka {

class Services;
class Texts;
class TransmissionLogView;

// The transmission log's right-click menu: the station on QRZ, on the APRS map, on BrandMeister, or
// added to the logbook. The row under the pointer becomes the selection; below the last row no menu
// opens.
class CallsignMenu : public QObject {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QUrl&)> openInBrowser;
        std::function<void(const QString& call)> addToLogbook;
    };

    CallsignMenu(TransmissionLogView& list, const Texts& texts, const Services& services, Actions actions);
    ~CallsignMenu() override;

    // The menu for the row at `pos` (viewport coordinates), not yet shown; null below the last row.
    QMenu* menuAt(const QPoint& pos);

private:
    QString selectedCall() const;

    TransmissionLogView& list_;
    const Texts& texts_;
    const Services& services_;
    Actions actions_;
    std::unique_ptr<QMenu> menu_;
};

} // namespace quokka
