// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/HamlibRadioKey.h"
#include "shell/Feature.h"
#include "shell/Shell.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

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
// RX/TX control ports, the radio key (a serial line or Hamlib) with its `vox_return` pause, the
// automatic connection.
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
    // The radio is released on the way out.
    void stop() override;

    // The mute button: playback (and the end beep) off or on; the meter and the recording go on.
    void toggleMute();

private:
    // The ports opened (again, when a Save names others) and the radio key handed to the
    // activity state; their error boxes over the window.
    void applySerialControl(const Settings& settings);
    void showRigProblem(const HamlibRadioKey::Problem& problem);

    Context context_;
    LinkPresenter* presenter_ = nullptr; // owned by the window
    bool stopped_ = false;
    QObject rigProblems_;                    // where the Hamlib key's thread posts its problems
    std::shared_ptr<HamlibRadioKey> hamlib_; // before rigProblems_ goes: no post after it
};

} // namespace quokka
