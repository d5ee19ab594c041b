// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/Recorder.h"
#include "audio/ui/RecordingPresenter.h"
#include "base/AppPaths.h"
#include "shell/MainPage.h"
#include "support/Widgets.h"
#include "config/lang/Texts.h"
#include "support/QtApp.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <thread>

using namespace quokka;

namespace {

using Chunk = std::array<std::int16_t, Recorder::kChunkSamples>;

Chunk chunkOf(int value)
{
    Chunk chunk;
    chunk.fill(std::int16_t(value));
    return chunk;
}

struct WavContents {
    SF_INFO info{};
    std::vector<std::int16_t> samples;
};

WavContents readWav(const QString& path)
{
    WavContents wav;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &wav.info);
    if (!file)
        return wav;
    wav.samples.resize(std::size_t(wav.info.frames * wav.info.channels));
    sf_readf_short(file, wav.samples.data(), wav.info.frames);
    sf_close(file);
    return wav;
}

} // namespace

TEST(Recorder, KeepsWholeChunksInOrderOnlyWhileOpenAndSavesThemAsPcm16Mono8k)
{
    QTemporaryDir dir;
    Recorder recorder;
    recorder.append(chunkOf(1));
    EXPECT_TRUE(recorder.empty()) << "nothing is kept before REC";

    recorder.start();
    recorder.append(chunkOf(2));
    recorder.append(std::span<const std::int16_t>(chunkOf(9).data(), 100)); // not a chunk of the link
    const std::array<char, 320> payload = [] {
        std::array<char, 320> bytes{};
        for (std::size_t i = 0; i < bytes.size(); i += 2) {
            bytes[i] = char(0x34);
            bytes[i + 1] = char(0x12); // little-endian 0x1234
        }
        return bytes;
    }();
    recorder.appendBytes(payload);
    recorder.append(chunkOf(-3));
    ASSERT_EQ(recorder.chunkCount(), 3u);

    const QString path = dir.filePath(QStringLiteral("take.wav"));
    QString error;
    ASSERT_TRUE(recorder.saveTo(path, &error)) << error.toStdString();
    EXPECT_FALSE(recorder.recording());
    EXPECT_TRUE(recorder.empty());

    const WavContents wav = readWav(path);
    EXPECT_EQ(wav.info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(wav.info.channels, 1);
    EXPECT_EQ(wav.info.samplerate, 8000);
    std::vector<std::int16_t> expected;
    for (const int value : {2, 0x1234, -3})
        expected.insert(expected.end(), Recorder::kChunkSamples, std::int16_t(value));
    EXPECT_EQ(wav.samples, expected);
}

TEST(Recorder, AFileThatCannotBeWrittenLosesNothingAndRecordingGoesOn)
{
    QTemporaryDir dir;
    Recorder recorder;
    recorder.start();
    recorder.append(chunkOf(1));
    recorder.append(chunkOf(2));

    // Paths that fail for root too (the tests may run as root).
    const QString aFile = dir.filePath(QStringLiteral("plain"));
    {
        QFile file(aFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const QString& path : {dir.filePath(QStringLiteral("no/such/dir/take.wav")), aFile + QStringLiteral("/take.wav")}) {
        QString error;
        EXPECT_FALSE(recorder.saveTo(path, &error)) << path.toStdString();
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(recorder.recording());
        EXPECT_EQ(recorder.chunkCount(), 2u);
    }

    recorder.append(chunkOf(3));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.wav"));
    QString error;
    ASSERT_TRUE(recorder.saveTo(elsewhere, &error)) << error.toStdString();
    std::vector<std::int16_t> expected;
    for (const int value : {1, 2, 3})
        expected.insert(expected.end(), Recorder::kChunkSamples, std::int16_t(value));
    EXPECT_EQ(readWav(elsewhere).samples, expected);
}

// The audio threads keep appending while the file is written: every chunk up to the save is in
// the file, with no gap, and nothing after it is kept.
TEST(Recorder, ChunksAppendedDuringTheSaveAreNeitherLostNorDuplicated)
{
    QTemporaryDir dir;
    Recorder recorder;
    recorder.start();
    int next = 0;
    for (; next < 40000; ++next) // a few MB, so the write takes a while
        recorder.append(chunkOf(next % 30000));

    std::atomic<bool> saving{true};
    std::thread feeder([&] {
        int value = next;
        while (saving.load())
            recorder.append(chunkOf(value++ % 30000));
    });
    const QString path = dir.filePath(QStringLiteral("busy.wav"));
    QString error;
    const bool saved = recorder.saveTo(path, &error);
    saving = false;
    feeder.join();
    ASSERT_TRUE(saved) << error.toStdString();
    EXPECT_TRUE(recorder.empty());

    const WavContents wav = readWav(path);
    ASSERT_GE(wav.samples.size(), std::size_t(40000) * Recorder::kChunkSamples);
    ASSERT_EQ(wav.samples.size() % Recorder::kChunkSamples, 0u);
    for (std::size_t i = 0; i < wav.samples.size(); ++i) {
        const auto chunk = int(i / Recorder::kChunkSamples);
        ASSERT_EQ(wav.samples[i], chunk % 30000) << "sample " << i;
    }
}

// A writer stuck in the middle of the file (a slow disk, a network share) while the audio threads
// keep appending and asking: none of them waits for it, and the file holds exactly what was
// recorded when the save began.
TEST(Recorder, AFileBeingWrittenNeverHoldsUpTheAudioThreads)
{
    Recorder recorder;
    recorder.start();
    constexpr int kRecorded = 600; // three blocks of the store
    for (int i = 0; i < kRecorded; ++i)
        recorder.append(chunkOf(i));

    std::atomic<bool> writing{false};
    std::atomic<bool> resume{false};
    std::vector<std::int16_t> written;
    bool finished = false;
    std::thread saver([&] {
        finished = recorder.save(
            [&](std::span<const std::int16_t> run) {
                writing = true;
                while (!resume.load())
                    std::this_thread::yield();
                written.insert(written.end(), run.begin(), run.end());
                return true;
            },
            [] { return true; });
    });
    ASSERT_TRUE(test::waitFor([&] { return writing.load(); }));

    // The frame path of both audio threads while the writer is stuck.
    std::atomic<int> appended{0};
    std::thread frames([&] {
        for (int i = 0; i < 100; ++i) {
            recorder.append(chunkOf(kRecorded + i));
            if (recorder.recording() && recorder.chunkCount() > 0)
                ++appended;
        }
    });
    const bool notHeldUp = test::waitFor([&] { return appended.load() == 100; });
    resume = true;
    frames.join();
    saver.join();
    EXPECT_TRUE(notHeldUp) << "the audio threads waited for the file";

    ASSERT_TRUE(finished);
    EXPECT_FALSE(recorder.recording());
    EXPECT_TRUE(recorder.empty());
    ASSERT_EQ(written.size(), std::size_t(kRecorded) * Recorder::kChunkSamples);
    for (std::size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ(written[i], int(i / Recorder::kChunkSamples)) << "sample " << i;
}

// A file that fails half-way or at the end (a full disk) loses nothing either, and what arrived
// meanwhile stays behind what was there.
TEST(Recorder, ASaveFailingHalfWayOrAtTheEndLosesNothing)
{
    for (const bool failAtEnd : {false, true}) {
        SCOPED_TRACE(failAtEnd ? "at the end" : "half-way");
        Recorder recorder;
        recorder.start();
        for (int i = 0; i < 600; ++i)
            recorder.append(chunkOf(i));
        int runs = 0;
        const bool saved = recorder.save(
            [&](std::span<const std::int16_t>) {
                recorder.append(chunkOf(600 + runs++)); // the audio threads go on meanwhile
                return failAtEnd || runs < 2;
            },
            [&] { return !failAtEnd; });
        EXPECT_FALSE(saved);
        EXPECT_TRUE(recorder.recording());
        const std::vector<std::int16_t> kept = recorder.samples();
        ASSERT_GE(kept.size(), std::size_t(601) * Recorder::kChunkSamples);
        for (std::size_t i = 0; i < kept.size(); ++i)
            ASSERT_EQ(kept[i], int(i / Recorder::kChunkSamples)) << "sample " << i;
    }
}

TEST(RecordingPresenter, RecButtonStatesDialogAndCancel)
{
    test::ensureApplication();
    QTemporaryDir dir;
    Recorder recorder;
    // The REC button of a real Main tab, wired as the client wires it.
    const Texts texts(Texts::Language::English);
    const AppPaths paths(QStringLiteral(QUOKKA_BINARY_DIR "/bin"), dir.path());
    MainPage page(texts, paths);
    QPushButton& button = *test::named<QPushButton>(page, "recButton");
    test::ScriptedDialogs dialogs;
    RecordingPresenter presenter(recorder, [&page](bool on) { page.showRecording(on); }, dialogs, texts, nullptr);
    QObject::connect(&page, &MainPage::recClicked, &presenter, &RecordingPresenter::toggleRecording);
    int asked = 0;
    QString answer;
    presenter.setFileChooser([&](QWidget*) {
        ++asked;
        return answer;
    });
    auto red = [&] { return button.styleSheet().contains(QStringLiteral("background: red")); };

    button.click();
    EXPECT_TRUE(recorder.recording());
    EXPECT_TRUE(red());
    EXPECT_EQ(button.text(), QStringLiteral("REC"));

    button.click(); // nothing recorded: off without a dialog
    EXPECT_FALSE(recorder.recording());
    EXPECT_FALSE(red());
    EXPECT_EQ(asked, 0);

    button.click();
    recorder.append(chunkOf(5));
    answer.clear(); // cancelled
    button.click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(recorder.recording());
    EXPECT_TRUE(red());
    EXPECT_EQ(recorder.chunkCount(), 1u);

    // The file is written off the GUI thread: the click returns with the button still lit, and
    // the result comes back to the window once the save has ended.
    QSignalSpy finished(&presenter, &RecordingPresenter::saveFinished);
    answer = dir.filePath(QStringLiteral("missing/take.wav"));
    button.click();
    EXPECT_TRUE(red());
    ASSERT_TRUE(finished.wait());
    EXPECT_FALSE(finished.takeFirst().at(0).toBool());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].kind, test::ScriptedDialogs::Shown::Error);
    EXPECT_TRUE(dialogs.shown[0].text.contains(answer));
    EXPECT_TRUE(red()) << "still recording";

    recorder.append(chunkOf(6));
    answer = dir.filePath(QStringLiteral("take.wav"));
    button.click();
    EXPECT_TRUE(red()) << "shown off only once the file is in place";
    button.click(); // ignored while the file is written
    ASSERT_TRUE(finished.wait());
    EXPECT_TRUE(finished.takeFirst().at(0).toBool());
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(recorder.recording());
    EXPECT_FALSE(red());
    EXPECT_EQ(readWav(answer).samples.size(), 2 * Recorder::kChunkSamples);
}
