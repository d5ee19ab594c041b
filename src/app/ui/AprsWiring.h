// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

namespace quokka {

class AprsClient;
class AprsPage;
class AprsSettingsPage;
class MainWindow;
class StatusClockDriver;
class Texts;
class Toast;

// The APRS tab put together: the APRS-IS client, its chat page, and the beacons on the status clock.
class AprsWiring {
public:
    struct Context {
        const Texts& texts;
        Toast& toast;
        MainWindow& window;
        const AprsSettingsPage& fields;
        StatusClockDriver& clock;
        QString callsign;
        QString qrzBase;
    };

    explicit AprsWiring(const Context& context);
    ~AprsWiring();

    void start();
    void stop();

    AprsClient& client() const { return *client_; }

private:
    std::unique_ptr<AprsClient> client_;
    AprsPage* page_ = nullptr; // owned by the window
};

} // namespace quokka
