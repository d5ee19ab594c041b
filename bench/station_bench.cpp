// SPDX-License-Identifier: GPL-3.0-or-later
// Station-file figures on a generated RadioID user file of 300 000 rows (about 24 MB), written to a
// temporary directory at run time:
//   index build — read DATABASE/user.csv and index it, as the lookup thread does at start and after
//                 a download (goal < 150 ms);
//   lookup      — name, place and DMR ID of a callsign that is not cached yet (goal < 1 ms);
//   scan        — the same answer by reading the file's rows from the top, the way without an index.
// Prints a Markdown section for docs/performance.md.
#include "ThreadCpuClock.h"
#include "station/RadioIdEntry.h"
#include "station/StationDirectory.h"
#include "station/StationFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

using namespace quokka;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRows = 300000;
constexpr int kBuilds = 7;
constexpr int kLookups = 20000;
constexpr int kScans = 15;

const char* const kPrefixes[] = {"EA", "EB", "EC", "LU", "XE", "CE", "PY", "K", "W", "N", "G", "F", "DL", "I", "VK", "JA", "HK", "YV", "CX", "OA"};
const char* const kFirst[] = {"Jose Antonio", "Maria Isabel", "Juan Carlos", "Ana Belen", "Carlos Alberto", "Laura",
                              "John Michael", "Mary Ellen", "Pedro", "Lucia Fernanda", "Hans-Peter", "Akira"};
const char* const kLast[] = {"Garcia Fernandez", "Lopez", "Martinez Ruiz", "Smith", "Johnson", "Muller", "Rossi",
                             "Silva Santos", "Tanaka", "Perez Gonzalez"};
const char* const kCities[] = {"Madrid", "Buenos Aires", "Ciudad de Mexico", "Santiago", "Sao Paulo", "Boston",
                               "London", "Paris"};
const char* const kStates[] = {"Madrid", "Buenos Aires", "CDMX", "Metropolitana", "Sao Paulo", "Massachusetts", "England", "Ile-de-France"};
const char* const kCountries[] = {"Spain", "Argentina", "Mexico", "Chile", "Brazil", "United States", "United Kingdom", "France"};

template <typename T, std::size_t N>
const T& pick(const T (&items)[N], std::mt19937& random)
{
    return items[random() % N];
}

// Distinct for distinct numbers below 20 x 10 x 26^3.
std::string makeCallsign(std::uint32_t n)
{
    std::string call = kPrefixes[n % 20];
    n /= 20;
    call += char('0' + n % 10);
    n /= 10;
    for (int i = 0; i < 3; ++i, n /= 26)
        call += char('A' + n % 26);
    return call;
}

// Rows like RadioID's: a header, some callsigns with several IDs, a few quoted fields.
std::vector<std::string> writeUserFile(const QString& path, std::size_t* bytes)
{
    std::mt19937 random(20240515);
    std::vector<std::string> callsigns;
    std::string text = "RADIO_ID,CALLSIGN,FIRST_NAME,LAST_NAME,CITY,STATE,COUNTRY\n";
    text.reserve(std::size_t(kRows) * 80);
    for (int i = 0; i < kRows; ++i) {
        const std::string call = (i > 0 && random() % 20 == 0) ? callsigns[random() % callsigns.size()]
                                                                : makeCallsign(std::uint32_t(i) * 7919u % 3515200u);
        callsigns.push_back(call);
        const std::string city = pick(kCities, random);
        text += std::to_string(1000001 + i) + ',' + call + ',' + pick(kFirst, random) + ',' + pick(kLast, random) + ',' +
                (random() % 25 == 0 ? '"' + city + ", Centro\"" : city) + ',' + pick(kStates, random) + ',' +
                pick(kCountries, random) + '\n';
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()))
        qFatal("cannot write %s", qPrintable(path));
    *bytes = text.size();
    return callsigns;
}

// CPU time of this thread: what the work costs, whatever else the machine is doing.
double cpuMilliseconds() { return quokka::bench::threadCpuSeconds() * 1e3; }

double loadAverage()
{
    double load = 0;
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = 0;
        std::fclose(file);
    }
    return load;
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("user.csv"));
    std::size_t bytes = 0;
    const std::vector<std::string> callsigns = writeUserFile(path, &bytes);

    // Index build: read and index, as after start-up or a download.
    std::vector<double> builds;
    std::vector<double> buildsCpu;
    std::size_t indexed = 0;
    for (int i = 0; i < kBuilds; ++i) {
        const auto start = Clock::now();
        const double cpuStart = cpuMilliseconds();
        const auto file = StationFile::load(path);
        buildsCpu.push_back(cpuMilliseconds() - cpuStart);
        builds.push_back(millisecondsSince(start));
        indexed = file->callsignCount();
    }

    // Uncached lookups through the directory the lookup thread uses: every callsign asked once.
    StationDirectory directory(path, QStringLiteral("Unknown"));
    directory.reload();
    std::mt19937 random(7);
    std::vector<QString> asked;
    for (int i = 0; i < kLookups; ++i) {
        const bool absent = i % 10 == 0;
        asked.push_back(QString::fromStdString(absent ? "ZZ" + std::to_string(i) + "ZZ" : callsigns[random() % callsigns.size()]));
    }
    std::sort(asked.begin(), asked.end());
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    std::shuffle(asked.begin(), asked.end(), random);
    std::vector<double> lookups;
    std::size_t found = 0;
    const double lookupCpuStart = cpuMilliseconds();
    for (const QString& callsign : asked) {
        const auto start = Clock::now();
        const RadioIdEntry entry = directory.lookup(callsign);
        lookups.push_back(millisecondsSince(start));
        found += entry.id != QStringLiteral("Unknown");
    }
    const double lookupCpuMean = (cpuMilliseconds() - lookupCpuStart) / double(asked.size());
    double lookupMean = 0;
    for (double ms : lookups)
        lookupMean += ms;
    lookupMean /= double(lookups.size());
    std::vector<double> sorted = lookups;
    std::sort(sorted.begin(), sorted.end());
    const double lookupP99 = sorted[sorted.size() * 99 / 100];
    const double lookupMax = sorted.back();

    // The way without an index: read the file and scan its rows from the top for each callsign.
    std::vector<double> scans;
    std::vector<double> fullScans;
    for (int i = 0; i < kScans; ++i) {
        const std::string& present = callsigns[random() % callsigns.size()];
        auto start = Clock::now();
        QByteArray text = readAll(path);
        const auto row = StationFile::scan(std::string_view(text.constData(), std::size_t(text.size())), present);
        scans.push_back(millisecondsSince(start));
        if (!row || row->id != StationFile::fromBytes(text)->find(QString::fromStdString(present))->id)
            qFatal("scan and index disagree on %s", present.c_str());
        start = Clock::now();
        text = readAll(path);
        StationFile::scan(std::string_view(text.constData(), std::size_t(text.size())), "NOT-IN-FILE");
        fullScans.push_back(millisecondsSince(start));
    }

    const double scanMedian = median(scans);
    std::printf("## Station file: %d rows, %.1f MB, %zu callsigns\n\n", kRows, double(bytes) / 1e6, indexed);
    std::printf("Load average %.2f at the end; CPU time is this thread's alone.\n\n", loadAverage());
    std::printf("| measured | goal | result |\n|---|---|---|\n");
    std::printf("| index build: read `user.csv` and index it (median of %d) | < 150 ms | %.1f ms wall (best %.1f ms), "
                "%.1f ms CPU |\n",
                kBuilds, median(builds), *std::min_element(builds.begin(), builds.end()), median(buildsCpu));
    std::printf("| lookup of an uncached callsign, indexed (%zu callsigns, %zu found) | < 1 ms | %.2f µs mean, %.1f µs "
                "99th percentile, %.1f µs worst (wall); %.2f µs mean CPU |\n",
                lookups.size(), found, lookupMean * 1000, lookupP99 * 1000, lookupMax * 1000, lookupCpuMean * 1000);
    std::printf("| lookup by a scan from the top, callsign anywhere in the file (median of %d) | — | %.1f ms |\n", kScans,
                scanMedian);
    std::printf("| scan of the whole file, callsign not in it (median of %d) | — | %.1f ms |\n", kScans, median(fullScans));
    std::printf("| indexed lookup against a scan | — | %.0f× faster |\n\n", scanMedian / lookupMean);
    return 0;
}
