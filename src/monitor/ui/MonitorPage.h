// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rooms/RoomEntry.h"
#include "monitor/CountryFilter.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace quokka {

class ActiveQsoFeed;
class Texts;

// The Monitor tab. Every second the list is drawn again from what the feed holds,
// filtered by the country filter box; a double-click on a row enters its room.
class MonitorPage : public QWidget {
    Q_OBJECT
public:
    struct Context {
        const Texts& texts;
        const ActiveQsoFeed& feed;
        std::function<RoomList()> directory;       // the room directory of the current master
        std::function<QString()> masterAddress;    // the `master` setting
        std::function<bool()> connected;           // isLinkConnected
        std::function<void(const QString&)> enterRoom; // fill the room box with every room, show it, changeRoom
    };

    explicit MonitorPage(Context context, QWidget* parent = nullptr);

    // The redraws start a second from now and go on for the whole run.
    void startRedraws();

    // redrawRows
    void redrawRows();
    void clearRows();
    // The entries of the last directory load (each preceded by U+3000); the selection stays.
    void setFilterValues(const QStringList& values);
    // The operator's choice as config.ini keeps it (CountryFilter::setChosenNames).
    void setChosenCountries(const QStringList& names);
    // onFilterPicked: the operator chose the entry shown at `index`; countriesChosen follows.
    void onFilterPicked(int index);
    // logMonitorOnDoubleClick: the selected row's room entered, while connected.
    void logMonitorOnDoubleClick();

    QComboBox* countryFilterBox() const { return countryFilterBox_; }
    QTreeWidget* logMonitor() const { return logMonitor_; }
    const CountryFilter& filter() const { return filter_; }

signals:
    // The choice after the operator changed it, for config.ini.
    void countriesChosen(const QStringList& names);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // updateFilterEntries
    void updateFilterEntries();

    Context context_;
    CountryFilter filter_;
    QComboBox* countryFilterBox_;
    QTreeWidget* logMonitor_;
    QTimer redraw_;
};

} // namespace quokka
