// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/HamlibRig.h"
#include "link/RadioKey.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace quokka {

struct Settings;

// The rig the settings key through Hamlib; none when the TX-control mode is not a Hamlib one.
std::optional<RigSettings> rigSettingsFrom(const Settings& settings);

// The radio keyed through Hamlib. Hamlib's calls wait on the radio (a CAT port, a rigctld that may
// not answer), so they all run on a thread of this key's own, in the order asked; `use` and `key`
// only leave a request and never wait. The newest keying wins: requests made while the radio is
// busy are not played back one by one.
//
// A radio that cannot be opened or keyed is reported once, and tried again at the next keying (or
// the next `use`), so a rigctld started after the client is found without a restart.
class HamlibRadioKey final : public RadioKey {
public:
    struct Problem {
        enum class Kind { NotReached, NotKeyed };
        Kind kind = Kind::NotReached;
        QString rig;    // describeRig
        QString reason; // Hamlib's words
    };
    // Called on the key's thread, once for each run of failures; never after destruction began.
    using ProblemHandler = std::function<void(const Problem& problem)>;

    // How long destruction waits for the radio to be released and closed before it leaves the
    // thread to finish alone (a rigctld that stopped answering holds it for Hamlib's time-out).
    static constexpr std::chrono::milliseconds kReleaseWait{2000};

    explicit HamlibRadioKey(ProblemHandler onProblem);
    ~HamlibRadioKey() override;
    HamlibRadioKey(const HamlibRadioKey&) = delete;
    HamlibRadioKey& operator=(const HamlibRadioKey&) = delete;

    // The rig to key from now on, released; none lets the one in use go (released, closed). The
    // same rig as before stays open; one not reached is tried again.
    void use(std::optional<RigSettings> rig);

    bool usable() const override { return inUse_; }
    void key(bool on) override;

private:
    struct Shared;
    static void run(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> shared_;
    std::thread thread_; // started by the first rig used
    bool inUse_ = false;
};

} // namespace quokka
