// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace quokka {

// The in-window push-to-talk key as config.ini names it (`ptt_key`): "Ctrl", "Shift", "Alt" and
// "Meta" alone, or a key's portable name ("F13", "Pause", "Space"), the keys USB foot switches and
// PTT buttons send. A name no key answers to is the Control key, as before the key could be chosen.
namespace PttKey {

inline constexpr char kDefaultName[] = "Ctrl";

// The Qt key code of a name (Qt::Key_Control for an empty or unknown one).
int keyOf(const QString& name);
// The name of a Qt key code; empty for codes that are no key of their own.
QString nameOf(int qtKey);

} // namespace PttKey

} // namespace quokka
