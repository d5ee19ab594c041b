// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/AppPaths.h"
#include "base/UiQueue.h"
#include "config/IniDocument.h"
#include "config/Services.h"
#include "station/LookupQueue.h"
#include "station/StationLookup.h"
#include "support/QtApp.h"
#include "testnet/TestNetwork.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace quokka::test {

inline QByteArray pictureBytes(QSize size, Qt::GlobalColor colour, const char* format = "PNG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under `dir`, relative to it, sorted.
inline QStringList filesUnder(const QString& dir)
{
    QStringList files;
    const QDir root(dir);
    std::vector<QString> pending{dir};
    while (!pending.empty()) {
        const QDir current(pending.back());
        pending.pop_back();
        for (const QFileInfo& entry : current.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            if (entry.isDir())
                pending.push_back(entry.filePath());
            else
                files << root.relativeFilePath(entry.filePath());
        }
    }
    files.sort();
    return files;
}

// One client's station lookup, with its own queues, reading what it posts for the panel.
class LookupRun {
public:
    LookupRun(const AppPaths& paths, const Services& services, const QString& noIdCall = QStringLiteral("Unknown"))
        : lookup(paths, services, noIdCall, queue, ui)
    {
        ui.setPhotoHandler([this](const PhotoMessage& message) { shown.push_back(message); });
        lookup.start();
    }

    void ask(const QString& callsign) { queue.push({callsign, QString()}); }

    // The next message not taken yet that is for `callsign` and of the kind asked for; messages
    // before it are passed over.
    std::optional<PhotoMessage> next(const QString& callsign, bool pictureOnly = false, int timeoutMs = 15000)
    {
        std::optional<PhotoMessage> found;
        waitFor([&] {
            while (ui.pending() > 0)
                ui.processQueue();
            for (; taken_ < shown.size(); ++taken_) {
                if (shown[taken_].callsign == callsign && shown[taken_].pictureOnly == pictureOnly) {
                    found = shown[taken_++];
                    return true;
                }
            }
            return false;
        }, timeoutMs);
        return found;
    }

    // Returns once every pass asked for so far has ended: passes run one after the other, and a
    // pass for no callsign needs no network.
    void finishPasses()
    {
        ask(QString());
        if (!next(QString()))
            ADD_FAILURE() << "the lookup thread did not come round";
    }

    // Lets the lookup thread and the event loop run, then hands over what was posted.
    void settle(int milliseconds)
    {
        processEventsFor(milliseconds);
        while (ui.pending() > 0)
            ui.processQueue();
    }

    UiQueue ui;
    LookupQueue queue;
    StationLookup lookup;
    std::vector<PhotoMessage> shown;

private:
    std::size_t taken_ = 0;
};

// A temporary resource directory (DATA/prefix.json, FLAG/00.png, FLAG/es.png) and a home inside a
// temporary root, so that "outside the home" can be looked at too.
class StationFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        ASSERT_TRUE(resources_.isValid() && root_.isValid());
        writeFile(resources_.filePath(QStringLiteral("DATA/prefix.json")),
                  R"({"EA": {"flag_no": "es"}, "EA8X": {"flag_no": "xx"}})");
        writeFile(resources_.filePath(QStringLiteral("FLAG/00.png")), pictureBytes({100, 100}, Qt::gray));
        writeFile(resources_.filePath(QStringLiteral("FLAG/es.png")), pictureBytes({30, 20}, Qt::red));
        home_ = root_.filePath(QStringLiteral("home"));
        QDir().mkpath(home_ + QStringLiteral("/IMAGES"));
        paths_ = std::make_unique<AppPaths>(resources_.path(), home_);
    }

    testnet::LoopbackBlock block() const
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return testnet::LoopbackBlock::unique(QString::fromLatin1(info->test_suite_name()) + '.' +
                                              QString::fromLatin1(info->name()));
    }

    std::unique_ptr<testnet::TestNetwork> network(std::vector<testnet::QrzStation> qrz = {},
                                                  std::vector<testnet::RadioIdUser> radioid = {})
    {
        testnet::TestNetworkConfig config = testnet::TestNetworkConfig::onBlock(block());
        config.qrzStations = std::move(qrz);
        config.radioIdUsers = std::move(radioid);
        return std::make_unique<testnet::TestNetwork>(config);
    }

    static Services servicesOf(const testnet::TestNetwork& net)
    {
        return Services::fromDocument(IniDocument::parse(net.servicesSection()), QString());
    }

    void writeUserFile(const QByteArray& csv) const { writeFile(userFile(), csv); }
    QString userFile() const { return home_ + QStringLiteral("/DATABASE/user.csv"); }
    QString imagesDir() const { return home_ + QStringLiteral("/IMAGES"); }
    QImage placeholder() const { return QImage(resources_.filePath(QStringLiteral("FLAG/00.png"))); }
    QImage spanishFlag() const { return QImage(resources_.filePath(QStringLiteral("FLAG/es.png"))); }

    QTemporaryDir resources_;
    QTemporaryDir root_;
    QString home_;
    std::unique_ptr<AppPaths> paths_;
};

} // namespace quokka::test
