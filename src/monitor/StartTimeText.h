// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

namespace quokka {

// The Monitor's Time column, cut from the `startPTT2` text of an active.json record. Every master
// writes "<day>, <date> GMT, HH:MM:SS" and the column shows "MM:SS"; one master writes
// "<date> H:MM:SS" and the column shows what follows the hour and its colon.
class StartTimeText {
public:
    // The master whose texts have the other form, by its address as the master setting names it.
    static constexpr char kOtherFormMaster[] = "master-legacy.quokka.network";

    static bool hasOtherForm(const QString& masterAddress);
    // Nothing when the text lacks the pieces its form needs.
    static std::optional<QString> cut(const QString& startPTT2, bool otherForm);
};

} // namespace quokka
