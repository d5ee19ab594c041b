// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rooms/RoomEntry.h"

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace quokka {

// One row of the Monitor list.
struct MonitorRow {
    QString call;
    QString message; // trimmed
    QString room;
    QString time;

    bool operator==(const MonitorRow&) const = default;
};

// redrawRows' rule, as a pure function: the rows the Monitor list shows for the feed, top row
// first (a record shown later goes on top). Room "DEVTEST" is never shown; nothing is shown while
// no filter entry is selected; "all" first in `selectedCountries` shows every other room, anything
// else the rooms the directory lists under the selected countries. A record that lacks a member or
// whose start text cannot be cut ends the list there: the rows before it stay.
QList<MonitorRow> monitorRows(const QJsonArray& activeQsos, const QStringList& selectedCountries,
                              const RoomList& directory, bool otherStartForm);

} // namespace quokka
