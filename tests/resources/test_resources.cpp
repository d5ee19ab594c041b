// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the committed read-only resources as the build lays them beside the program.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>
#include <sndfile.h>

#include <memory>

namespace {

// Checks the data files beside the built program by opening them the way a reader would: the
// prefix table as JSON, the pictures through QImage, the alarm through libsndfile. The table maps
// the start of a callsign to a flag number and a dxcc number, and the flag number names a PNG in
// FLAG. One test therefore follows every entry to its picture, and another looks up known
// callsigns with a local copy of the lookup rule. All paths start at the build's bin directory, so
// the resources must have been laid there before the tests run.
QString resource(const QString& relative)
{
    return QStringLiteral(QUOKKA_BINARY_DIR "/bin/") + relative;
}

// A file that cannot be opened gives an empty object without a failure of its own, so callers must
// check the table before relying on it. A parse error is reported here, with an EXPECT because
// ASSERT cannot be used in a function that returns a value.
QJsonObject prefixTable()
{
    QFile file(resource(QStringLiteral("DATA/prefix.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

// The client's lookup: four, then three, then two leading characters; the first key present wins.
QString matchedKey(const QJsonObject& table, const QString& callsign)
{
    // The keys are upper case, so vk9xy can only match VK9X after this.
    const QString call = callsign.toUpper();
    // Longest first, so the more specific entry wins: KH6ABC tries KH6A, then finds KH6 and never
    // gets to KH. A call shorter than n is simply tried whole.
    for (int n : {4, 3, 2}) {
        const QString key = call.left(n);
        if (table.contains(key))
            return key;
    }
    return {};
}

} // namespace

TEST(Resources, PrefixTableIsWellFormedAndEveryFlagItNamesDecodes)
{
    const QJsonObject table = prefixTable();
    // An ASSERT, because with an empty table the loops below would run zero times and the test
    // would pass.
    ASSERT_GT(table.size(), 500) << "DATA/prefix.json missing or nearly empty";

    // Two to four characters are the lengths the lookup tries; a key of another length could never
    // be found.
    static const QRegularExpression keyShape(QStringLiteral("^[A-Z0-9]{2,4}$"));
    QSet<QString> flags;
    for (auto it = table.begin(); it != table.end(); ++it) {
        EXPECT_TRUE(keyShape.match(it.key()).hasMatch()) << "bad key " << it.key().toStdString();
        // toString gives an empty string for anything that is not a JSON string, so a flag_no
        // written as a number fails as well.
        const QString flag = it.value().toObject().value(QStringLiteral("flag_no")).toString();
        EXPECT_FALSE(flag.isEmpty()) << "no flag_no for " << it.key().toStdString();
        // Many prefixes share a flag; the set makes each picture decode only once.
        flags.insert(flag);
    }
    EXPECT_FALSE(flags.contains(QStringLiteral("00"))) << "00.png is the picture placeholder, not a flag";

    for (const QString& flag : flags) {
        const QImage image(resource(QStringLiteral("FLAG/%1.png").arg(flag)));
        EXPECT_FALSE(image.isNull()) << "FLAG/" << flag.toStdString() << ".png missing or undecodable";
        EXPECT_EQ(image.size(), QSize(48, 36)) << flag.toStdString();
    }
}

TEST(Resources, WellKnownCallsignsGetTheirCountrysFlag)
{
    const QJsonObject table = prefixTable();
    ASSERT_FALSE(table.isEmpty());

    struct Case {
        const char* callsign;
        const char* key;
        const char* flag;
        int dxcc;
    };
    const Case cases[] = {
        {"LU1ABC", "LU", "ar", 100},    // Argentina
        {"EA4XYZ", "EA", "es", 281},    // Spain
        {"EA8AB", "EA8", "es", 29},     // Canary Islands: own entity, Spanish flag
        {"PY2AA", "PY", "br", 108},     // Brazil
        {"KA1ABC", "KA", "us", 291},    // one-letter K expanded
        {"W1AW", "W1", "us", 291},      // one-letter W expanded
        {"KH6ABC", "KH6", "us", 110},   // Hawaii beats K
        {"VE3ABC", "VE", "ca", 1},      // Canada
        {"VK2ABC", "VK", "au", 150},    // Australia
        {"JA1XYZ", "JA", "jp", 339},    // Japan
        {"G0ABC", "G0", "gb-eng", 223}, // England
        {"M0XYZ", "M0", "gb-eng", 223}, // England
        {"GM3ABC", "GM", "gb-sct", 279},// Scotland beats the expanded G
        {"IT9ABC", "IT", "it", 248},    // Sicily is not an entity: Italy
        {"UA9AB", "UA9", "ru", 15},     // Asiatic Russia
        {"vk9xy", "VK9X", "cx", 35},    // lower case input; Christmas Island
        {"LU1ZA", "LU1Z", "aq", 13},    // Argentine Antarctic station
    };
    for (const Case& c : cases) {
        const QString key = matchedKey(table, QString::fromLatin1(c.callsign));
        EXPECT_EQ(key.toStdString(), c.key) << c.callsign;
        // An unmatched callsign needs no special care: the empty key leads to an empty object,
        // then to "" and 0, and the comparisons fail with the callsign named.
        const QJsonObject value = table.value(key).toObject();
        EXPECT_EQ(value.value(QStringLiteral("flag_no")).toString().toStdString(), c.flag) << c.callsign;
        EXPECT_EQ(value.value(QStringLiteral("dxcc")).toInt(), c.dxcc) << c.callsign;
    }

    // Real data where a four-character prefix must win over a two-character one with another flag.
    for (const auto& [longKey, shortKey] : {std::pair{"VK9X", "VK"}, std::pair{"AY1Z", "AY"}}) {
        // Both keys must exist first. A missing one would give an undefined value, which differs
        // from any flag, and the check below would pass for the wrong reason.
        ASSERT_TRUE(table.contains(QLatin1String(longKey)) && table.contains(QLatin1String(shortKey))) << longKey;
        EXPECT_NE(table.value(QLatin1String(longKey)).toObject().value(QStringLiteral("flag_no")),
                  table.value(QLatin1String(shortKey)).toObject().value(QStringLiteral("flag_no")))
            << longKey;
    }
}

TEST(Resources, PicturesDecodeAtTheirSizes)
{
    struct Case {
        const char* path;
        QSize size;
    };
    const Case cases[] = {
        {"FLAG/00.png", {100, 100}},
        {"DATA/notifi.png", {28, 28}},
        {"DATA/spk_on.png", {32, 32}},
        {"DATA/spk_off.png", {32, 32}},
        {"DATA/corvane.png", {120, 48}},
        {"DATA/icon.png", {256, 256}},
    };
    for (const Case& c : cases) {
        const QImage image(resource(QString::fromLatin1(c.path)));
        ASSERT_FALSE(image.isNull()) << c.path;
        EXPECT_EQ(image.size(), c.size) << c.path;
    }

    // The icon file must hold at least two images; read then decodes one of them, since a count
    // alone does not prove that the picture data is good.
    QImageReader ico(resource(QStringLiteral("DATA/icon.ico")));
    EXPECT_GE(ico.imageCount(), 2) << ico.errorString().toStdString();
    EXPECT_FALSE(ico.read().isNull()) << ico.errorString().toStdString();
}

TEST(Resources, AlarmIsAShortMonoPcmWave)
{
    // libsndfile wants the format field to be zero when a file is opened for reading, hence the
    // empty braces.
    SF_INFO info{};
    // sf_close is the deleter, so the file is closed even when an ASSERT leaves early; unique_ptr
    // does not call it for a null handle.
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> file(
        sf_open(QUOKKA_BINARY_DIR "/bin/DATA/alarm.wav", SFM_READ, &info), sf_close);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // Container and sample format are compared as one value, so a WAV with other samples fails
    // too.
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.channels, 1);
    EXPECT_TRUE(info.samplerate == 8000 || info.samplerate == 16000) << info.samplerate;
    // Between half a second and two seconds: at 8000 samples a second that is 4000 to 16000
    // frames.
    EXPECT_GE(info.frames, info.samplerate / 2);
    EXPECT_LE(info.frames, info.samplerate * 2);
}
