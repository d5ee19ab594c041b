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
class TransmissionLogView;

// The transmission log of the Main tab: every transmission heard on the link, and the operator's
// own (handed in by whoever ends them), with the first name the station lookup knows.
class TransmissionLogFeature : public Feature {
public:
    struct Context {
        Shell shell;
        LinkController& link;
        std::function<QString(const QString& call)> firstName;
    };

    explicit TransmissionLogFeature(const Context& context);

    void logTransmission(const QString& call, double startSeconds);

    TransmissionLogView& view() const { return *view_; }

private:
    std::function<QString(const QString& call)> firstName_;
    TransmissionLogView* view_ = nullptr; // owned by the main page
};

} // namespace quokka
