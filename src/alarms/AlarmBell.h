// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace quokka {

// Plays the alarm sound away from the caller (the online poll runs on the GUI thread, which must
// never wait for a sound) and reports each alarm once its sound has ended.
//
// One thread for the whole run, started by the first ring. Rings that arrive while a sound plays
// wait as one: the latest text replaces an earlier one still waiting, since each text is the whole
// log. So a burst of rings gives at most one more sound, never a queue of threads or sounds.
class AlarmBell {
public:
    // Called on the bell's thread after the sound, whether or not it could be played.
    using Rung = std::function<void(const QString& text)>;

    AlarmBell(QString wavPath, Rung rung);
    ~AlarmBell();
    AlarmBell(const AlarmBell&) = delete;
    AlarmBell& operator=(const AlarmBell&) = delete;

    // Returns at once.
    void ring(const QString& text);

    // Cuts a sound under way short, drops what waits and joins the thread. Later rings are ignored.
    void stop();

private:
    void run();

    const QString wavPath_;
    const Rung rung_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<QString> waiting_;
    bool stopping_ = false;
    std::atomic<bool> cancel_{false};
    std::thread thread_;
};

} // namespace quokka
