// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace quokka {

// What the operator is told about one spot publication.
enum class PublishAnswer {
    Published,  // 200: "Successful publication"
    NotAllowed, // 301: "User not allowed"
    NoService,  // 500, or no whole answer at all: MSG_ERROR_CONECT
    Silent,     // any other status: nothing is shown
};

// The service's own status decides; `status` is empty when the transfer failed.
constexpr PublishAnswer publishAnswerFor(std::optional<int> status)
{
    if (!status)
        return PublishAnswer::NoService;
    switch (*status) {
    case 200:
        return PublishAnswer::Published;
    case 301:
        return PublishAnswer::NotAllowed;
    case 500:
        return PublishAnswer::NoService;
    default:
        return PublishAnswer::Silent;
    }
}

} // namespace quokka
