// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ConfigError.h"
#include "config/ConfigFile.h"
#include "config/SettingsStore.h"
#include "config/SecretStore.h"
#include "config/SecretsInMemory.h"
#include "config/Settings.h"
#include "config/SettingsReader.h"
#include "config/SettingsWriter.h"
#include "audio/AudioDevices.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>

using namespace quokka;

// Readable failure messages for Qt strings.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
// Stays outside the unnamed namespace, because GoogleTest looks for it in the namespace of the
// list's own types.
void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '[' << list.join(QLatin1String("|")).toStdString() << ']';
}

namespace {

// Stands in for the credential store where the store is not what a test is about.
using MemorySecretStore = SecretsInMemory;

// Gives each test a home directory, device lists and an in-memory secret store of its own. Nothing
// is read until the test asks for it, so the file and the secrets can be prepared first. The
// secrets last for the whole test, so what one save stores is there for the next read.
class SettingsFile : public ::testing::Test {
protected:
    QString path() const { return home.configPath(); }

    void writeFile(const QByteArray& bytes) const { home.writeConfig(bytes); }

    QString fileText() const
    {
        // Reports a missing file as such; the text alone could not tell it from an empty one.
        EXPECT_TRUE(QFile::exists(path()));
        return QString::fromUtf8(home.readConfig());
    }

    // A fresh start on the given file, reading into `settings` (the values in force).
    void readInto(const QByteArray& text, Settings& settings)
    {
        writeFile(text);
        ConfigFile file(path());
        SettingsReader::readSettings(file, settings, devices, secrets);
    }

    // Reads into a new Settings, so the result is the defaults plus the file. To see what survives
    // from earlier values, use readInto() instead.
    Settings read(const QByteArray& text)
    {
        Settings settings;
        readInto(text, settings);
        return settings;
    }

    test::TempHome home;
    // Two inputs and no output, so one fixture covers both device defaults: the first entry of a
    // list, and the empty name for an empty list.
    DeviceLists devices{{QStringLiteral("0:Built-in Mic"), QStringLiteral("2:USB Mic")}, {}};
    MemorySecretStore secrets;
};

TEST_F(SettingsFile, FirstStartCreatesAnEmptyFileAndTakesEveryDefault)
{
    ConfigFile file(home.file(QStringLiteral("home/sub/config.ini")));
    file.ensureExists();
    ASSERT_TRUE(QFile::exists(file.path()));
    // The defaults live in the reader and are not written at the first start. The file gets its
    // keys only at a save.
    EXPECT_EQ(QFileInfo(file.path()).size(), 0);

    Settings s;
    const auto result = SettingsReader::readSettings(file, s, devices, secrets);
    EXPECT_FALSE(result.secretStoreError);

    EXPECT_EQ(s.callsign, "NOCALL");
    EXPECT_EQ(s.callsign, "NOCALL");
    EXPECT_EQ(s.dmrId, 0);
    EXPECT_EQ(s.accessCode, kDefaultAccessCode);
    EXPECT_EQ(s.master, kDefaultMasterHost);
    EXPECT_EQ(s.master, kDefaultMasterHost);
    EXPECT_EQ(s.language, "Spanish");
    EXPECT_EQ(s.location, "Argentina");
    EXPECT_FALSE(s.noSerialDiscovery);
    EXPECT_EQ(s.rxControl, "Manual");
    EXPECT_EQ(s.txControl, "Manual");
    EXPECT_EQ(s.voxThreshold, 200);
    EXPECT_EQ(s.voxDelay, 50);
    EXPECT_EQ(s.voxReturnTenths, 5);
    EXPECT_EQ(s.transmitTimeoutSeconds, 180);
    EXPECT_FALSE(s.autoConnect);
    EXPECT_TRUE(s.scanRooms.isEmpty());
    EXPECT_TRUE(s.watchedCallsigns.isEmpty());
    EXPECT_FALSE(s.aprsOn);
    EXPECT_EQ(s.aprsHost, kDefaultAprsHost);
    EXPECT_EQ(s.aprsPort, "14580");
    EXPECT_EQ(s.aprsLatitude, "0.0");
    EXPECT_EQ(s.aprsLongitude, "0.0");
    EXPECT_EQ(s.aprsSsid, "11");
    EXPECT_EQ(s.aprsInterval, "300");
    // Devices: the first entry of each list, or empty (the system's default) for an empty list.
    EXPECT_EQ(s.inputDevice, "0:Built-in Mic");
    EXPECT_EQ(s.inputDeviceNumber, 0);
    EXPECT_EQ(s.outputDevice, "");
    // No number at all, and not 0, because 0 is a real device number, as the input device just
    // above shows.
    EXPECT_EQ(s.outputDeviceNumber, std::nullopt);
}

// There are two levels of default. Without the whole section the host takes its preset; with the
// section there but the key missing it is empty. So a [DEFAULTS] without master gives an empty
// master, while a file with only [APRS] gives the preset one.
TEST_F(SettingsFile, MissingSectionAndMissingKeyDefaultsDiffer)
{
    const Settings noAprs = read("[DEFAULTS]\nmyCall = LU1ABC\n");
    EXPECT_EQ(noAprs.master, "");
    EXPECT_EQ(noAprs.aprsHost, kDefaultAprsHost);
    EXPECT_EQ(noAprs.aprsPort, "14580");
    EXPECT_EQ(noAprs.aprsLatitude, "0.0");
    EXPECT_EQ(noAprs.aprsLongitude, "0.0");

    const Settings aprsOnly = read("[APRS]\nchkbox_aprs = 1\n");
    EXPECT_EQ(aprsOnly.master, kDefaultMasterHost);
    EXPECT_TRUE(aprsOnly.aprsOn);
    EXPECT_EQ(aprsOnly.aprsHost, "");
    EXPECT_EQ(aprsOnly.aprsPort, "");
    EXPECT_EQ(aprsOnly.aprsLatitude, "");
    EXPECT_EQ(aprsOnly.aprsLongitude, "");
    // SSID and interval are exceptions: they fall back to 11 and 300 even when the section exists
    // without them.
    EXPECT_EQ(aprsOnly.aprsSsid, "11");
    EXPECT_EQ(aprsOnly.aprsInterval, "300");
}

TEST_F(SettingsFile, ValuesAreTakenAsWrittenWithCaseAndSemicolonRules)
{
    // mycall differs from myCall only in case, so it is another key: it is neither a duplicate,
    // which would be an error, nor a source for the callsign.
    const Settings s = read("[DEFAULTS]\n"
                            "myCall = lu1abc\n"
                            "mycall = IGNORED\n"
                            "message = Hola ; a note\n"
                            "qtheQSL = Casa;Norte\n"
                            "language = english\n"
                            "dmrID = 7220001\n"
                            "wine = 1\n");
    EXPECT_EQ(s.callsign, "lu1abc"); // a value from the file is used unchanged
    // The semicolon follows a blank here and starts a comment. The one in the next value stands
    // between letters and belongs to the text.
    EXPECT_EQ(s.roomMessage, "Hola");
    EXPECT_EQ(s.eqslQth, "Casa;Norte");
    EXPECT_EQ(s.language, "english");
    EXPECT_EQ(s.dmrId, 7220001);
    EXPECT_TRUE(s.noSerialDiscovery);
}

TEST_F(SettingsFile, NumbersThatAreNotWholeFallBackToTheirDefault)
{
    // Bad and good values are mixed in one section on purpose of the check: vox_return = 7 must be
    // read although its neighbours are not numbers. "1.5" is not cut to 1 but replaced by the
    // default 50, and the empty key_ptt counts as off.
    const Settings s = read("[DEFAULTS]\nbeep = yes\nalway_on_top = 1\n"
                            "[RXCTRL]\nvox_threshold = loud\nvox_delay = 1.5\nvox_return = 7\n"
                            "[TXCTRL]\nkey_ptt = \ntot = soon\n[AUTO]\nchkbox_auto = 2\n");
    EXPECT_FALSE(s.beep);
    EXPECT_TRUE(s.alwaysOnTop);
    EXPECT_FALSE(s.autoConnect) << "a switch is on only at 1";
    EXPECT_EQ(s.transmitTimeoutSeconds, 180);
    EXPECT_EQ(s.voxThreshold, 200);
    EXPECT_EQ(s.voxDelay, 50);
    EXPECT_EQ(s.voxReturnTenths, 7);
    EXPECT_FALSE(s.ctrlKeyPtt);
}

TEST_F(SettingsFile, TransmitCleaningStagesAreOnUntilTheFileTurnsOneOff)
{
    const struct {
        const char* txCtrl;
        bool highPass, noise, gain;
    } cases[] = {
        {"", true, true, true}, // a file from before the stages
        {"tx_highpass = 0\n", false, true, true},
        {"tx_denoise = 0\n", true, false, true},
        {"tx_agc = 0\n", true, true, false},
        {"tx_highpass = 0\ntx_denoise = 0\ntx_agc = 0\n", false, false, false},
        {"tx_agc = off\n", true, true, true}, // not a number: the default
    };
    for (const auto& c : cases) {
        // tot = 60 stands in the section in every case, so the first row tests a missing key
        // inside an existing section and not a missing section.
        const Settings s = read(QByteArray("[TXCTRL]\ntot = 60\n") + c.txCtrl);
        EXPECT_EQ(s.txHighPass, c.highPass) << c.txCtrl;
        EXPECT_EQ(s.txNoiseSuppression, c.noise) << c.txCtrl;
        // The text of the row is added to each message, because the three stages are checked
        // separately and a failure has to tell which row it came from.
        EXPECT_EQ(s.txGainControl, c.gain) << c.txCtrl;
    }
}

TEST_F(SettingsFile, ReceiveLevellingIsOnUntilTheFileTurnsItOff)
{
    const struct {
        const char* rxCtrl;
        bool levelling;
    } cases[] = {
        {"", true}, // a file from before the switch
        {"rx_level = 0\n", false},
        {"rx_level = 1\n", true},
        {"rx_level = off\n", true}, // not a number: the default
    };
    // rxCtrl is there in every row, so the section exists and only the rx_level line varies.
    for (const auto& c : cases)
        EXPECT_EQ(read(QByteArray("[RXCTRL]\nrxCtrl = Manual\n") + c.rxCtrl).rxLevelling, c.levelling) << c.rxCtrl;
}

TEST_F(SettingsFile, DeviceNumberComesFromTheTextBeforeTheFirstColon)
{
    struct Case {
        QByteArray file;
        QString inputDevice;
        std::optional<int> device;
    };
    // Only the first colon separates number and name: "12:hw:1,0" gives 12. Device 3 is in neither
    // list, yet its text and number are kept. An empty in_index means the system's default and has
    // no number, while a missing one takes the first input of the list.
    const Case cases[] = {
        {"[DEFAULTS]\nin_index = 3:A device that went away\n", "3:A device that went away", 3},
        {"[DEFAULTS]\nin_index = 12:hw:1,0\n", "12:hw:1,0", 12},
        {"[DEFAULTS]\nin_index =\n", "", std::nullopt},
        {"[DEFAULTS]\nmyCall = X\n", "0:Built-in Mic", 0},
    };
    for (const Case& c : cases) {
        const Settings s = read(c.file);
        EXPECT_EQ(s.inputDevice, c.inputDevice) << c.file.constData();
        EXPECT_EQ(s.inputDeviceNumber, c.device) << c.file.constData();
    }
}

TEST_F(SettingsFile, RoomsAlarmsAndMessageKeepTheirOldValueWhenEmpty)
{
    // Successive reads into the same settings, as start-up and each save do.
    struct Step {
        QByteArray file;
        QStringList rooms;
        QStringList alarms;
        QString roomMessage;
    };
    // An empty "rooms =" keeps the previous rooms, but a [SCAN] without that key, or no [SCAN] at
    // all, clears them. Alarms are kept in all of these cases: LU1X and LU2Y last through steps 1
    // and 2 until step 3 brings LU3Z. Lists are split at commas without trimming, so " C" keeps
    // its blank, and the repeated LU1X counts once.
    const Step steps[] = {
        {"[SCAN]\nrooms = A,B, C\n[AUTO]\nalarms = LU1X,LU2Y,LU1X\n[DEFAULTS]\nmessage = Hi\n",
         {"A", "B", " C"}, {"LU1X", "LU2Y"}, "Hi"},
        {"[SCAN]\nrooms =\n[AUTO]\nalarms =\n[DEFAULTS]\nmessage =\n", {"A", "B", " C"}, {"LU1X", "LU2Y"}, "Hi"},
        {"[SCAN]\n[AUTO]\n", {}, {"LU1X", "LU2Y"}, "Hi"},
        {"[SCAN]\nrooms = Solo\n[AUTO]\nalarms = LU3Z\n", {"Solo"}, {"LU3Z"}, "Hi"},
        {"[DEFAULTS]\nmyCall = X\n", {}, {"LU3Z"}, "Hi"},
    };
    // Declared outside the loop on purpose of the carry-over: a new object for each step would
    // have no old values to keep.
    Settings s;
    int n = 0;
    for (const Step& step : steps) {
        readInto(step.file, s);
        QStringList alarms = s.watchedCallsigns;
        // Both sides are sorted because this test leaves the order of the watched callsigns open;
        // the order of the rooms is compared as it is.
        alarms.sort();
        QStringList expectedAlarms = step.alarms;
        expectedAlarms.sort();
        EXPECT_EQ(s.scanRooms, step.rooms) << "step " << n;
        EXPECT_EQ(alarms, expectedAlarms) << "step " << n;
        EXPECT_EQ(s.roomMessage, step.roomMessage) << "step " << n;
        ++n;
    }
}

// Unlike the other numbers, a dmrID that is not whole is an error and does not fall back to its
// default.
TEST_F(SettingsFile, DmrIdWithLettersIsAnInvalidFileAndLeavesTheSettingsAlone)
{
    writeFile("[DEFAULTS]\nmyCall = LU1ABC\ndmrID = 72ab\n");
    ConfigFile file(path());
    Settings s;
    const Settings before = s;
    try {
        SettingsReader::readSettings(file, s, devices, secrets);
        FAIL() << "read without error";
    } catch (const ConfigError& e) {
        EXPECT_EQ(e.description(), "The value '72ab' of dmrID in [DEFAULTS] is not a whole number");
        EXPECT_EQ(file.invalidFileMessage(e.description()),
                  "Configuration file '" + path()
                      + "' is not a valid configuration file! Exiting..."
                        "The value '72ab' of dmrID in [DEFAULTS] is not a whole number");
    }
    // The file also held a valid myCall before the bad line. It must not have reached the
    // settings, so a failed read changes either everything or nothing, and here nothing.
    EXPECT_EQ(s, before);
}

TEST_F(SettingsFile, UnreadableFilesFailWithTheirOwnDescription)
{
    struct Case {
        QByteArray bytes;
        QString description;
    };
    const Case cases[] = {
        {"[DEFAULTS]\nmyCall = A\n[DEFAULTS]\n", "Line 3: section [DEFAULTS] appears twice"},
        {"[DEFAULTS]\nlanguage = Portugu\xea" "s\n", "Line 2: the text is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        writeFile(c.bytes);
        ConfigFile file(path());
        try {
            file.read();
            // Records the failure and goes on. FAIL() would return from the test and leave the
            // remaining rows unchecked.
            ADD_FAILURE() << "read without error: " << c.bytes.constData();
        } catch (const ConfigError& e) {
            EXPECT_EQ(e.description(), c.description);
        }
        // The first row fails only at its third line, after a valid section and key. Neither may
        // be left in the document.
        EXPECT_TRUE(file.document().isEmpty());
    }
}

TEST(ConfigFileMessage, IsTheFixedTextDirectlyFollowedByTheDescription)
{
    EXPECT_EQ(ConfigFile::invalidFileMessage(QStringLiteral("/opt/q/config.ini"), QStringLiteral("Line 1: x")),
              "Configuration file '/opt/q/config.ini' is not a valid configuration file! Exiting...Line 1: x");
}

TEST_F(SettingsFile, WriteReplacesTheFileLeavingNoTemporaryBehind)
{
    writeFile("[SCAN]\nrooms = A\n");
    ConfigFile file(path());
    file.read();
    file.setValue(QStringLiteral("SCAN"), QStringLiteral("rooms"), QStringLiteral("A,B"));
    file.setValue(QStringLiteral("AUTO"), QStringLiteral("alarms"), QStringLiteral("LU1X"));
    file.write();
    // rooms is replaced in its place, and the section [AUTO], which the file did not have, is
    // added behind it.
    EXPECT_EQ(fileText(), "[SCAN]\nrooms = A,B\n\n[AUTO]\nalarms = LU1X\n\n");
    // Hidden files are listed too, so a leftover temporary would be found even if its name began
    // with a dot.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"config.ini"});
}

// Sample values for the save tests. Several texts have blanks around them so that trimming can be
// told from plain copying: "  Sala 1  " has to reach the file as "Sala 1". The device numbers are
// not set, since they are worked out from the device text at the next read.
Settings pageValues()
{
    Settings v;
    v.callsign = "LU1ABC";
    v.dmrId = 7220001;
    v.message = "Hola a todos";
    v.accessCode = "4321";
    v.master = "m1.example";
    v.alwaysOnTop = true;
    v.beep = false;
    v.inputDevice = "2:USB Mic";
    v.outputDevice = "";
    v.eqslUser = "lu1abc";
    v.eqslPassword = "eqsl secret";
    v.eqslQth = "Home";
    v.qrzUser = "LU1ABC";
    v.qrzPassword = "qrz;secret";
    v.qrzApiKey = "ABCD-1234";
    v.language = "English";
    v.location = "International";
    v.rxControl = "VOX";
    v.rxPort = "/dev/ttyS0"; // not stored: VOX uses no port
    v.voxThreshold = 300;
    v.voxDelay = 40;
    v.voxReturnTenths = 6;
    v.txControl = "Serial RTS";
    v.ctrlKeyPtt = true;
    v.pttKey = "F13";
    v.globalPtt = true;
    v.desktopNotifications = false;
    v.txPort = "/dev/ttyUSB0";
    v.transmitTimeoutSeconds = 120;
    v.autoConnect = true;
    v.autoConnectRoom = "  Sala 1  ";
    v.aprsOn = true;
    v.aprsHost = " rotate.aprs2.net ";
    v.aprsPort = "14580 ";
    v.aprsLatitude = " -34.6";
    v.aprsLongitude = "-58.4 ";
    v.aprsSsid = " 9 ";
    v.aprsInterval = "600";
    return v;
}

TEST_F(SettingsFile, SaveOnAFreshFileWritesSectionsAndKeysInOrderAndSecretsToTheStore)
{
    ConfigFile file(path());
    file.ensureExists();
    Settings inForce;
    SettingsReader::readSettings(file, inForce, devices, secrets);

    const Settings values = pageValues();
    const auto result = SettingsWriter::save(file, values, secrets);
    EXPECT_TRUE(result.secretsStored());

    // The whole file is compared, so the order of sections and keys counts, and a setting newly
    // written by the save has to be added here. [IDENTIF] and [SCAN] appear even though they have
    // no keys. The receive portcom is empty in spite of the port set above, because the mode is
    // VOX.
    EXPECT_EQ(fileText(), "[DEFAULTS]\n"
                          "myCall = LU1ABC\n"
                          "dmrID = 7220001\n"
                          "message = Hola a todos\n"
                          "master = m1.example\n"
                          "alway_on_top = 1\n"
                          "beep = 0\n"
                          "in_index = 2:USB Mic\n"
                          "out_index = \n"
                          "usereQSL = lu1abc\n"
                          "qtheQSL = Home\n"
                          "userQRZ = LU1ABC\n"
                          "language = English\n"
                          "location = International\n"
                          "notifications = 0\n"
                          "\n"
                          "[RXCTRL]\n"
                          "rxCtrl = VOX\n"
                          "vox_threshold = 300\n"
                          "vox_delay = 40\n"
                          "vox_return = 6\n"
                          "portcom = \n"
                          "rx_level = 1\n"
                          "\n"
                          "[TXCTRL]\n"
                          "txCtrl = Serial RTS\n"
                          "key_ptt = 1\n"
                          "ptt_key = F13\n"
                          "global_ptt = 1\n"
                          "portcom = /dev/ttyUSB0\n"
                          "tot = 120\n"
                          "tx_highpass = 1\n"
                          "tx_denoise = 1\n"
                          "tx_agc = 1\n"
                          "rig_model = 2\n"
                          "rig_port = \n"
                          "rig_speed = 0\n"
                          "\n"
                          "[AUTO]\n"
                          "chkbox_auto = 1\n"
                          "room = Sala 1\n"
                          "\n"
                          "[IDENTIF]\n"
                          "\n"
                          "[SCAN]\n"
                          "\n"
                          "[APRS]\n"
                          "chkbox_aprs = 1\n"
                          "host = rotate.aprs2.net\n"
                          "port = 14580\n"
                          "latitude = -34.6\n"
                          "longitude = -58.4\n"
                          "SSID = 9\n"
                          "interval = 600\n"
                          "\n");
    // The map is compared as a whole, so an additional entry in the store fails the test as much
    // as a missing one. The semicolon in the third secret is kept, because it never passes through
    // the file's comment rules.
    const QMap<QString, QString> stored{
        {"code", "4321"}, {"passeQSL", "eqsl secret"}, {"passQRZ", "qrz;secret"}, {"apikey_QRZ", "ABCD-1234"}};
    EXPECT_EQ(secrets.entries, stored);

    // Reading back gives what was saved, trimmed where Save trims.
    inForce = values;
    // The read goes over a copy of the saved values, so fields the file does not hold keep them.
    // That is why the expected result below lists only what the round trip changes.
    SettingsReader::readSettings(file, inForce, devices, secrets);
    Settings expected = values;
    expected.rxPort = "";
    expected.autoConnectRoom = "Sala 1";
    expected.aprsHost = "rotate.aprs2.net";
    expected.aprsPort = "14580";
    expected.aprsLatitude = "-34.6";
    expected.aprsLongitude = "-58.4";
    expected.aprsSsid = "9";
    expected.callsign = "LU1ABC";
    // The saved values set only message. Reading fills roomMessage from the same key of the file.
    expected.roomMessage = "Hola a todos";
    expected.master = "m1.example";
    // Taken from the text before the colon in "2:USB Mic"; the output device is empty and so has
    // no number.
    expected.inputDeviceNumber = 2;
    expected.outputDeviceNumber = std::nullopt;
    EXPECT_EQ(inForce, expected);
}

TEST_F(SettingsFile, TheRigKeyedThroughHamlibIsReadAndAFileWithoutItKeepsItsMode)
{
    const struct {
        const char* txCtrl;
        const char* mode;
        int model;
        const char* port;
        int speed;
    } cases[] = {
        // Files from before Hamlib: their mode as it was, the rig's defaults.
        {"txCtrl = Serial RTS\nportcom = /dev/ttyUSB0\n", "Serial RTS", 2, "", 0},
        {"", "Manual", 2, "", 0},
        {"txCtrl = Hamlib CAT\nrig_model = 1020\nrig_port = /dev/ttyUSB1\nrig_speed = 38400\n", "Hamlib CAT", 1020,
         "/dev/ttyUSB1", 38400},
        {"txCtrl = Hamlib CAT\nrig_port = 127.0.0.1:4532\n", "Hamlib CAT", 2, "127.0.0.1:4532", 0},
        {"txCtrl = Hamlib CM108\nrig_port = /dev/hidraw0\n", "Hamlib CM108", 2, "/dev/hidraw0", 0},
        {"txCtrl = Hamlib CAT\nrig_model = FT-817\nrig_speed = fast\n", "Hamlib CAT", 2, "", 0}, // not numbers
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.txCtrl);
        // The section header is there in every row, so the empty row tests a [TXCTRL] without
        // keys.
        const Settings s = read(QByteArray("[TXCTRL]\n") + c.txCtrl);
        EXPECT_EQ(s.txControl, QString::fromLatin1(c.mode));
        EXPECT_EQ(s.rigModel, c.model);
        EXPECT_EQ(s.rigPort, QString::fromLatin1(c.port));
        EXPECT_EQ(s.rigSpeed, c.speed);
    }

    // Saved and read back as they stand.
    ConfigFile file(path());
    file.ensureExists();
    Settings values = pageValues();
    values.txControl = QStringLiteral("Hamlib CAT");
    values.rigModel = 1020;
    values.rigPort = QStringLiteral("/dev/ttyUSB1");
    values.rigSpeed = 4800;
    // Writes the file only: no secret store is passed, so the secrets among the sample values play
    // no part here.
    SettingsWriter::write(file, values);
    Settings back;
    SettingsReader::readSettings(file, back, devices, secrets);
    EXPECT_EQ(back.txControl, values.txControl);
    EXPECT_EQ(back.rigModel, 1020);
    EXPECT_EQ(back.rigPort, QStringLiteral("/dev/ttyUSB1"));
    EXPECT_EQ(back.rigSpeed, 4800);
    // The sample values carry a serial port for transmitting, but under a Hamlib mode portcom is
    // written empty. The rig's own port travels in rig_port.
    EXPECT_EQ(back.txPort, QString()) << "the serial port is kept for the serial modes only";
}

TEST_F(SettingsFile, SaveKeepsWineAlarmsRoomsAndUnknownKeysDropsCommentsAndOldSecrets)
{
    writeFile("; written by hand\n"
              "[APRS]\n"
              "SSID = 5\n"
              "[DEFAULTS]\n"
              "wine = 1\n"
              "code = 1111\n"
              "myCall = OLD\n"
              "passQRZ = old-qrz\n"
              "[AUTO]\n"
              "alarms = A,B\n"
              "[SCAN]\n"
              "rooms = R1,R2\n"
              "[EXTRA]\n"
              "thing = kept ; note\n");
    ConfigFile file(path());
    // One device of the same name on each side, so the missing in_index and out_index take a known
    // value: "0:default" in the expected text.
    const DeviceLists same{{"0:default"}, {"0:default"}};
    Settings inForce;
    SettingsReader::readSettings(file, inForce, same, secrets);
    // The store is empty at this point, so both secrets come from the old file. The save then
    // moves them to the store and takes their lines out.
    EXPECT_EQ(inForce.accessCode, "1111");
    EXPECT_EQ(inForce.qrzPassword, "old-qrz");

    Settings values = inForce;
    values.callsign = "NEW";
    ASSERT_TRUE(SettingsWriter::save(file, values, secrets).secretsStored());

    // What was there keeps its place and what was missing goes to the end of its section, so SSID
    // = 5 stays ahead of chkbox_aprs, and wine ahead of myCall. Sections the file lacked follow
    // after [EXTRA]. The host is empty because [APRS] existed without that key, and the save
    // writes down what the reader made of it.
    EXPECT_EQ(fileText(), "[APRS]\n"
                          "SSID = 5\n"
                          "chkbox_aprs = 0\n"
                          "host = \n"
                          "port = \n"
                          "latitude = \n"
                          "longitude = \n"
                          "interval = 300\n"
                          "\n"
                          "[DEFAULTS]\n"
                          "wine = 1\n"
                          "myCall = NEW\n"
                          "dmrID = 0\n"
                          "message = \n"
                          "master = \n"
                          "alway_on_top = 0\n"
                          "beep = 0\n"
                          "in_index = 0:default\n"
                          "out_index = 0:default\n"
                          "usereQSL = \n"
                          "qtheQSL = \n"
                          "userQRZ = \n"
                          "language = Spanish\n"
                          "location = Argentina\n"
                          "notifications = 1\n"
                          "\n"
                          "[AUTO]\n"
                          "alarms = A,B\n"
                          "chkbox_auto = 0\n"
                          "room = \n"
                          "\n"
                          "[SCAN]\n"
                          "rooms = R1,R2\n"
                          "\n"
                          "[EXTRA]\n"
                          "thing = kept\n"
                          "\n"
                          "[RXCTRL]\n"
                          "rxCtrl = Manual\n"
                          "vox_threshold = 200\n"
                          "vox_delay = 50\n"
                          "vox_return = 5\n"
                          "portcom = \n"
                          "rx_level = 1\n"
                          "\n"
                          "[TXCTRL]\n"
                          "txCtrl = Manual\n"
                          "key_ptt = 0\n"
                          "ptt_key = Ctrl\n"
                          "global_ptt = 0\n"
                          "portcom = \n"
                          "tot = 180\n"
                          "tx_highpass = 1\n"
                          "tx_denoise = 1\n"
                          "tx_agc = 1\n"
                          "rig_model = 2\n"
                          "rig_port = \n"
                          "rig_speed = 0\n"
                          "\n"
                          "[IDENTIF]\n"
                          "\n");
    EXPECT_EQ(secrets.entries.value("code"), "1111");
    EXPECT_EQ(secrets.entries.value("passQRZ"), "old-qrz");
}

TEST_F(SettingsFile, SaveThatCannotWriteTheFileChangesNothing)
{
    // A directory that is gone stands for any write failure (permissions do not stop root).
    ConfigFile file(home.file(QStringLiteral("gone/config.ini")));
    // Gives the document some content, so that a save which leaves its own values behind, or
    // clears everything, differs from the state before.
    file.setValue(QStringLiteral("SCAN"), QStringLiteral("rooms"), QStringLiteral("A"));
    const IniDocument before = file.document();
    EXPECT_THROW(SettingsWriter::save(file, pageValues(), secrets), ConfigError);
    // save() has to undo its changes to the document in memory when writing fails. Otherwise a
    // later write of the same ConfigFile would store values the user was told had not been saved.
    EXPECT_EQ(file.document(), before);
    // The secrets must not go to the store ahead of a file that cannot be written, or the two
    // would disagree after the error.
    EXPECT_TRUE(secrets.entries.isEmpty());
    EXPECT_FALSE(QFile::exists(file.path()));
}

TEST(SettingsWriterRestart, OnlyLocationLanguageAndAprsNeedARestart)
{
    const Settings before;
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything and work
        // only on the Settings they are given.
        void (*change)(Settings&);
        bool restart;
    };
    // Each row changes a copy of the same starting values. Switching APRS on needs a restart, but
    // the last row shows that a new APRS host alone does not.
    const Case cases[] = {
        {"nothing", [](Settings&) {}, false},
        {"location", [](Settings& s) { s.location = "International"; }, true},
        {"language", [](Settings& s) { s.language = "Português"; }, true},
        {"aprs on", [](Settings& s) { s.aprsOn = true; }, true},
        {"callsign and devices", [](Settings& s) { s.callsign = "LU9Q"; s.inputDevice = "1:x"; s.aprsHost = "h"; }, false},
    };
    for (const Case& c : cases) {
        Settings after = before;
        c.change(after);
        EXPECT_EQ(SettingsWriter::restartNeeded(before, after), c.restart) << c.what;
    }
}

} // namespace

TEST_F(SettingsFile, TheEditorsListsAreStoredBesideTheRestAndTakeEffect)
{
    writeFile("[DEFAULTS]\nmyCall = LU1ABC\n");
    MemorySecretStore secrets;
    SettingsStore store(path(), secrets);
    // The order matters: readFile() brings in the file, load() turns it into the settings in
    // force, and only then do the lists change.
    store.readFile();
    store.load({});
    store.storeScanList({QStringLiteral("SPAIN"), QStringLiteral("TEST")});
    // The second list replaces the first and is not merged with it, so TEST is gone afterwards and
    // SPAIN stands second.
    store.storeScanList({QStringLiteral("MEXICO"), QStringLiteral("SPAIN")});
    store.storeWatchedCallsigns({QStringLiteral("AA1AA"), QStringLiteral("LU1ABC")});
    store.storeMonitorCountries({QStringLiteral("ARGENTINA"), QStringLiteral("SPAIN")});
    EXPECT_EQ(store.current().monitorCountries, (QStringList{QStringLiteral("ARGENTINA"), QStringLiteral("SPAIN")}));
    EXPECT_EQ(store.current().scanRooms, (QStringList{QStringLiteral("MEXICO"), QStringLiteral("SPAIN")}));
    EXPECT_EQ(store.current().watchedCallsigns, (QStringList{QStringLiteral("AA1AA"), QStringLiteral("LU1ABC")}));

    // A separate ConfigFile reads the path again, which shows that the lists are on disk and not
    // only in the memory of the store object. The lists are stored joined by commas.
    ConfigFile reread(path());
    reread.read();
    EXPECT_EQ(reread.document().value(QStringLiteral("SCAN"), QStringLiteral("rooms")), QStringLiteral("MEXICO,SPAIN"));
    EXPECT_EQ(reread.document().value(QStringLiteral("AUTO"), QStringLiteral("alarms")), QStringLiteral("AA1AA,LU1ABC"));
    EXPECT_EQ(reread.document().value(QStringLiteral("MONITOR"), QStringLiteral("countries")),
              QStringLiteral("ARGENTINA,SPAIN"));
    EXPECT_EQ(reread.document().value(QStringLiteral("DEFAULTS"), QStringLiteral("myCall")), QStringLiteral("LU1ABC"));
}

namespace {

// A credential store that answers only when the test says so, as a locked or busy desktop store
// keeps the client waiting; then it takes the writes, or refuses them with `refusal`.
class HeldSecretStore : public MemorySecretStore {
public:
    // Only queues the write. Key, value and callback are captured by copy, because the caller's
    // references may be gone when answer() runs. The object passed along is ignored, so whoever
    // asked must still exist at that time.
    void writeLater(const QString& key, const QString& value, QObject*, WriteDone done) override
    {
        waiting.push_back([this, key, value, done] {
            if (refusal) {
                done(refusal);
                return;
            }
            // The qualified name calls the in-memory write directly. It runs before done(), so the
            // callback already finds the entry in place.
            MemorySecretStore::write(key, value);
            done(std::nullopt);
        });
    }
    // Answers every write asked for, also those asked for by the answers.
    void answer()
    {
        while (!waiting.empty()) {
            // Moved out and erased before it is called, because its callback may ask for another
            // write. That appends to the vector and could move its elements while one of them is
            // running.
            const std::function<void()> next = std::move(waiting.front());
            waiting.erase(waiting.begin());
            next();
        }
    }
    // Writes not yet answered, in the order they were asked for.
    std::vector<std::function<void()>> waiting;
    // Empty means that writes succeed; otherwise it is the error handed to every callback, and
    // nothing is stored.
    std::optional<QString> refusal;
};

} // namespace

TEST_F(SettingsFile, SaveNeverWaitsOnTheStoreAndAFileSecretStaysUntilTheStoreHasIt)
{
    const struct {
        const char* what;
        std::optional<QString> refusal;
    } cases[] = {{"the store takes them", std::nullopt}, {"the store refuses", QStringLiteral("The keyring is locked")}};
    for (const auto& c : cases) {
        // Written anew in each round, because the round in which the store accepts ends with the
        // code taken out of the file.
        writeFile("[DEFAULTS]\nmyCall = LU1ABC\ncode = 5555\n");
        HeldSecretStore held;
        held.refusal = c.refusal;
        SettingsStore store(path(), held);
        store.readFile();
        // Only writeLater() is held back, so reading during load() answers at once and has no
        // error to report.
        ASSERT_FALSE(store.load(devices)) << c.what;
        EXPECT_EQ(store.current().accessCode, QStringLiteral("5555")) << "an old file's code is used";
        // Both spies are connected before save(), so that no signal can be missed, however early
        // it comes.
        QSignalSpy stored(&store, &SettingsStore::credentialsStored);
        QSignalSpy notStored(&store, &SettingsStore::credentialsNotStored);

        Settings draft = store.current();
        draft.accessCode = QStringLiteral("8642");
        draft.qrzPassword = QStringLiteral("qrz-pass");
        store.save(draft); // returns although the store has not answered
        // The new secrets are in force as soon as save() returns, before the store has taken any
        // of them.
        EXPECT_EQ(store.current().accessCode, QStringLiteral("8642")) << c.what;
        EXPECT_EQ(store.current().qrzPassword, QStringLiteral("qrz-pass")) << c.what;
        // While the answer is open the file keeps the old 5555. Dropping it now would leave no
        // code at all for the next start if the store then refused, and 8642 must not be written
        // in clear text.
        EXPECT_TRUE(fileText().contains(QLatin1String("code = 5555\n"))) << c.what;

        held.answer();
        // One signal in total for the whole save, although more than one secret was to be stored.
        // A signal for each write would make the sum larger than 1.
        ASSERT_EQ(stored.size() + notStored.size(), 1) << c.what;
        const QString text = fileText();
        EXPECT_FALSE(text.contains(QLatin1String("8642")) || text.contains(QLatin1String("qrz-pass"))) << c.what;
        if (c.refusal) {
            ASSERT_EQ(notStored.size(), 1);
            // The first argument of the first signal caught, which has to be the store's own error
            // text.
            EXPECT_EQ(notStored.at(0).at(0).toString(), *c.refusal);
            EXPECT_TRUE(text.contains(QLatin1String("code = 5555\n"))) << "the next start can still log in";
            EXPECT_EQ(store.current().accessCode, QStringLiteral("8642")) << "in force for this run";
        } else {
            EXPECT_EQ(held.entries.value(QStringLiteral("code")), QStringLiteral("8642"));
            EXPECT_FALSE(text.contains(QLatin1String("code ="))) << "out of the file once stored";
        }
    }
}

TEST_F(SettingsFile, TheMonitorFilterShowsEverythingUntilTheOperatorChoosesOtherwise)
{
    // A missing section or key means ALL, but a key that is there and empty means that no country
    // is chosen. Mixing the two up would bring back the full list after the operator has cleared
    // it.
    const struct {
        const char* file;
        QStringList countries;
    } cases[] = {
        {"", {"ALL"}},
        {"[DEFAULTS]\nmyCall = LU1ABC\n", {"ALL"}},
        {"[MONITOR]\n", {"ALL"}},
        {"[MONITOR]\ncountries = \n", {}},
        {"[MONITOR]\ncountries = QUOKKA\n", {"QUOKKA"}},
        {"[MONITOR]\ncountries = ALL,SPAIN\n", {"ALL", "SPAIN"}},
    };
    for (const auto& c : cases) {
        Settings inForce;
        // A value from before the read, which every row must replace. An empty countries line
        // therefore clears the list, unlike an empty rooms line, which keeps the old rooms.
        inForce.monitorCountries = {QStringLiteral("MEXICO")};
        readInto(c.file, inForce);
        EXPECT_EQ(inForce.monitorCountries, c.countries) << c.file;
    }
    EXPECT_EQ(Settings().monitorCountries, QStringList{"ALL"});

    // A Save keeps the choice, which only the filter writes.
    writeFile("[MONITOR]\ncountries = SPAIN\n");
    SettingsStore store(path(), secrets);
    store.readFile();
    store.load(devices);
    // The draft starts from the settings in force, so it carries the country choice along while
    // only the callsign changes. Both the memory and the file must still have SPAIN after the
    // save.
    Settings draft = store.current();
    draft.callsign = QStringLiteral("LU1ABC");
    store.save(draft);
    EXPECT_EQ(store.current().monitorCountries, QStringList{"SPAIN"});
    EXPECT_TRUE(fileText().contains(QStringLiteral("countries = SPAIN"))) << fileText().toStdString();
}
