// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Feature.h"
#include "shell/Shell.h"

#include <memory>

class QNetworkAccessManager;

namespace quokka {

class Dialogs;
class MainWindow;
class Services;
class Texts;
class VersionCheck;

// The About tab, and the check at start-up for a newer version, announced in an information box.
class AboutFeature : public Feature {
public:
    struct Context {
        Shell shell;
        QNetworkAccessManager& network;
        const Services& services;
    };

    explicit AboutFeature(const Context& context);
    ~AboutFeature() override;

    void start() override;
    void stop() override;

private:
    Context context_;
    std::unique_ptr<VersionCheck> versionCheck_;
};

} // namespace quokka
