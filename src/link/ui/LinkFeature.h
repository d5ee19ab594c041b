// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Feature.h"
#include "shell/Shell.h"

#include <QStringList>
#include <functional>

namespace quokka {

class ActivityState;
class ActivityTimer;
class Dialogs;
class LevelMeter;
class LinkController;
class LinkPresenter;
class MainPage;
class MainWindow;
class SerialControlPorts;
class Texts;
class TransmitBar;

// The link as the operator drives it: Connect and the mute button, what the window shows of the
// link (LinkPresenter), and the settings the link takes: identity, master and sound output, the
// RX/TX control ports with the keying line and its `vox_return` pause, the automatic connection.
class LinkFeature : public Feature {
public:
    struct Context {
        Shell shell;
        LinkController& link;
        ActivityTimer& activityTimer;
        ActivityState& activity;
        LevelMeter& meter;
        SerialControlPorts& serialPorts;
        const QStringList& serialPortNames;
        std::function<QString()> ownCallsign;
        std::function<void(int status)> closeProgram; // a refused login or a dead sound output
    };

    explicit LinkFeature(Context context);
    ~LinkFeature() override;

    void apply(const Settings& settings) override;

    // The mute button: playback (and the end beep) off or on; the meter and the recording go on.
    void toggleMute();

private:
    // The ports opened (again, when a Save names others) and the keying line handed to the
    // activity state; their error boxes over the window.
    void applySerialControl(const Settings& settings);

    Context context_;
    LinkPresenter* presenter_ = nullptr; // owned by the window
};

} // namespace quokka
