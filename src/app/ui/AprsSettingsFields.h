// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "aprs/AprsFields.h"

namespace quokka {

class AprsSettingsPage;

// What the APRS settings page's fields hold right now: the provider behind AprsClient.
AprsFields readAprsFields(const AprsSettingsPage& page);

} // namespace quokka
