// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>
#include <vector>

struct s_rig;

namespace quokka {

// Which radio Hamlib keys and how. CAT: the rig `model` on `port` (a serial device at `speed`
// baud, 0 for the rig's default; for model 2, a running rigctld's host:port). CM108: the GPIO of
// a CM108 sound interface, `port` being its hidraw device; the rig itself is not spoken to. An
// empty port is Hamlib's default for the model (rigctld on localhost:4532).
struct RigSettings {
    enum class Ptt { Cat, Cm108 };
    Ptt ptt = Ptt::Cat;
    int model = 2;
    QString port;
    int speed = 0;

    bool operator==(const RigSettings&) const = default;
};

// The radio's name and port for the operator's messages, e.g. "Hamlib NET rigctl, 127.0.0.1:4532".
QString describeRig(const RigSettings& settings);

// Called on the GUI thread before the first radio is opened on another thread. Hamlib's rig_open
// keeps the pointer setlocale(LC_NUMERIC, NULL) gives, switches LC_NUMERIC to "C" and back through
// that pointer, which the switch has just freed unless the name was C's own: with LC_NUMERIC
// already "C" nothing is freed. The client's numbers go through Qt, which does not follow
// LC_NUMERIC, so nothing else changes.
void settleNumericLocaleForHamlib();

// One radio opened through Hamlib. Every call blocks for as long as the radio takes: a CAT
// command over a serial port can take hundreds of milliseconds and a rigctld that does not answer
// holds it for Hamlib's time-out (seconds). Never on the GUI thread or an audio thread; one
// thread at a time.
class HamlibRig {
public:
    // Null on failure, with Hamlib's reason in `error`.
    static std::unique_ptr<HamlibRig> open(const RigSettings& settings, QString* error);
    ~HamlibRig(); // closes the radio's ports
    HamlibRig(const HamlibRig&) = delete;
    HamlibRig& operator=(const HamlibRig&) = delete;

    bool setPtt(bool on, QString* error);

private:
    explicit HamlibRig(s_rig* rig) : rig_(rig) {}
    s_rig* rig_;
};

// A rig model Hamlib knows: its number and "maker model".
struct RigModel {
    int number = 0;
    QString name;
};

// Every model of this Hamlib, by maker and model name. Memory only (no radio is asked).
std::vector<RigModel> hamlibRigModels();

} // namespace quokka
