// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/SaveValidation.h"

namespace quokka {
namespace {

// Checks the settings form in a fixed order and turns the first failure into the key of its
// message. Each check returns at once, so a form with several gaps reports only the earliest.
bool isSerial(const QString& control)
{
    return control.startsWith(QLatin1String("Serial"));
}

// `atMost` is the longest trimmed length that still fails: with 3, "580" is too short and "14580"
// passes.
bool tooShort(const QString& field, int atMost)
{
    return field.trimmed().size() <= atMost;
}

} // namespace

SaveProblem validateSave(const SaveForm& form)
{
    if (isSerial(form.rxCtrl) && form.rxPort.isEmpty())
        return SaveProblem::RxPortMissing;
    if (isSerial(form.txCtrl) && form.txPort.isEmpty())
        return SaveProblem::TxPortMissing;
    if (form.autoStart && form.autoRoom.isEmpty())
        return SaveProblem::AutoRoomMissing;
    // Only lengths are checked here, not numbers: a latitude of "0.0" has three characters and
    // passes the limit of 2.
    if (form.aprsOn
        && (tooShort(form.aprsHost, 5) || tooShort(form.aprsPort, 3) || tooShort(form.aprsLatitude, 2)
            || tooShort(form.aprsLongitude, 2) || form.aprsInterval.trimmed().isEmpty()))
        return SaveProblem::AprsIncomplete;
    return SaveProblem::None;
}

const char* saveProblemTextKey(SaveProblem problem)
{
    switch (problem) {
    case SaveProblem::RxPortMissing: return "RXCTRL_NOT_COMPORT";
    case SaveProblem::TxPortMissing: return "TXCTRL_NOT_COMPORT";
    case SaveProblem::AutoRoomMissing: return "AUTO_NOT_ROOM";
    case SaveProblem::AprsIncomplete: return "APRS_NOT_SETUP";
    case SaveProblem::None: break;
    }
    return "";
}

} // namespace quokka
