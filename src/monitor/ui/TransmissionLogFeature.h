// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Feature.h"
#include "shell/Shell.h"

#include <QString>
#include <functional>

namespace quokka {

class LinkController;
class MainPage;
class Texts;
class RoomTimelineView;
class TransmissionLogView;

// The transmission log of the Main tab: every transmission heard on the link, and the operator's
// own (handed in by whoever ends them), with the first name the station lookup knows; under it the
// room's last hour as a timeline.
class TransmissionLogFeature : public Feature {
public:
    struct Context {
        Shell shell;
        LinkController& link;
        std::function<QString(const QString& call)> firstName;
    };

    explicit TransmissionLogFeature(const Context& context);

    // `room` empty: the operator's own, in the room shown.
    void logTransmission(const QString& call, double startSeconds, const QString& room = QString());

    TransmissionLogView& view() const { return *view_; }
    RoomTimelineView& timeline() const { return *timeline_; }

private:
    std::function<QString(const QString& call)> firstName_;
    TransmissionLogView* view_ = nullptr;   // owned by the main page
    RoomTimelineView* timeline_ = nullptr;  // owned by the main page
};

} // namespace quokka
