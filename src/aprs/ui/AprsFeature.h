// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "aprs/AprsFields.h"
#include "shell/Feature.h"
#include "shell/Shell.h"

#include <QString>
#include <memory>

namespace quokka {

class AprsClient;
class AprsPage;
class MainWindow;
class Texts;
class Toast;

// The APRS tab put together: the APRS-IS client and its chat page. Its clock ticks come from the
// status clock (`tick`), its fields from the settings pages as they stand.
class AprsFeature : public Feature {
public:
    struct Context {
        Shell shell;
        AprsFieldsProvider fields;
        QString callsign;
        QString qrzBase;
    };

    explicit AprsFeature(const Context& context);
    ~AprsFeature() override;

    void start() override;
    void stop() override;
    // Once a second: beacons and retries fall due.
    void tick();

    AprsClient& client() const { return *client_; }

private:
    std::unique_ptr<AprsClient> client_;
    AprsPage* page_ = nullptr; // owned by the window
};

} // namespace quokka
