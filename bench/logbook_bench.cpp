// SPDX-License-Identifier: GPL-3.0-or-later
// Logbook figures with 100 000 records in a real database file:
//   refill  — reloadRecords on a shown Logbook tab: query, model reset, first paint of the list
//             (goal < 150 ms);
//   export  — the ADIF button's work once a file is chosen: query, ADIF text, file written
//             (goal < 300 ms);
//   adif text alone, from records already in memory, for comparison.
// Prints a Markdown section (the table of docs/performance.md); Google Benchmark's flags work as usual.
#include "shell/Dialogs.h"
#include "shell/Toast.h"
#include "config/lang/Texts.h"
#include "logbook/Adif.h"
#include "logbook/AdifExport.h"
#include "logbook/LogbookDb.h"
#include "logbook/LogbookModel.h"
#include "base/SqliteConnection.h"
#include "base/SqliteStatement.h"
#include "logbook/ui/LogbookPage.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace quokka;

namespace {

// Times three benchmarks against one shared database and prints the results as a single table. The
// first benchmark to run builds that database, before its timed loop starts. main creates the
// QApplication before anything else, because the refill benchmark shows real widgets, then hands a
// MarkdownReporter to the library, which gathers finished runs in ReportRuns and prints them in
// Finalize. A run that ends in an error gets no row and turns the exit code to 1.
constexpr int kRecords = 100000;

// One database file with kRecords contacts, shared by every benchmark of the run.
class BenchLog {
public:
    BenchLog() : db_(LogbookDb::fileIn(dir_.path()))
    {
        if (!db_.createDatabase())
            qFatal("cannot create the database: %s", qPrintable(db_.lastError()));
        SqliteConnection connection(db_.file(), SqliteConnection::Mode::ReadWrite);
        // One transaction for all the inserts; otherwise SQLite would commit every row on its own
        // and the setup would take far longer.
        connection.exec("BEGIN");
        for (int i = 0; i < kRecords; ++i) {
            SqliteStatement row(connection, R"sql(INSERT INTO "log" ("callsign", "name", "date", "time", "band",
"comment", "frecuency") VALUES (?, ?, ?, ?, ?, ?, ?))sql");
            row.bind(1, QStringLiteral("EA%1ABC").arg(i % 10));
            row.bind(2, QStringLiteral("Operator %1").arg(i));
            // Days stop at 28, so the date exists in every month; years run from 2010 to 2034. For
            // i = 27 this gives 28/04/2012.
            row.bind(3, QStringLiteral("%1/%2/20%3").arg(i % 28 + 1, 2, 10, QLatin1Char('0')).arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 25 + 10));
            row.bind(4, QStringLiteral("%1:%2").arg(i % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')));
            // Band and frequency both follow the parity of i, so they agree within a record: odd
            // rows are 2m with 144.000, even rows 70cm with 420.000.
            row.bind(5, QString::fromLatin1(i % 2 ? "2m" : "70cm"));
            row.bind(6, QStringLiteral("73, good signal via room TG %1").arg(i % 100));
            row.bind(7, QString::fromLatin1(i % 2 ? "144.000" : "420.000"));
            if (!row.run())
                qFatal("insert failed: %s", qPrintable(connection.errorMessage()));
        }
        if (!connection.exec("COMMIT"))
            qFatal("commit failed: %s", qPrintable(connection.errorMessage()));
    }

    LogbookDb& db() { return db_; }
    QString path(const char* name) const { return QDir(dir_.path()).filePath(QString::fromLatin1(name)); }

private:
    // Must stay declared before db_: members are initialised in this order and db_ takes its file
    // from this directory's path. It is also destroyed last, removing the database and the
    // exported file.
    QTemporaryDir dir_;
    LogbookDb db_;
};

BenchLog& benchLog()
{
    // Google Benchmark may call a benchmark function several times while it settles the iteration
    // count; the static keeps the filling to once per process.
    static BenchLog log;
    return log;
}

void BM_LogbookRefill(benchmark::State& state)
{
    BenchLog& log = benchLog();
    Texts texts(Texts::Language::English);
    QtDialogs dialogs;
    Toast toast(nullptr);
    QNetworkAccessManager network;
    LogbookPage page(texts, dialogs, log.db(), toast, [] { return UploadAccounts{}; }, network, UploadEndpoints{});
    // The first load and the pending show and layout events are dealt with here, so they don't
    // fall into the timed loop.
    page.show();
    page.reloadRecords();
    QApplication::processEvents();
    for (auto _ : state) {
        page.reloadRecords();
        // repaint() paints at once; update() would only queue an event that this loop never
        // processes, and the paint would be missing from the figure.
        page.logLogBook()->viewport()->repaint();
        benchmark::DoNotOptimize(page.model()->rowCount());
    }
    // A list that came up short would give a flattering time, so the run is turned into an error.
    if (page.model()->rowCount() != kRecords)
        state.SkipWithError("the list does not hold every record");
    state.counters["records"] = page.model()->rowCount();
}
BENCHMARK(BM_LogbookRefill)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_AdifExportFile(benchmark::State& state)
{
    BenchLog& log = benchLog();
    AdifExport exporter(log.db(), QStringLiteral("NOCALL"));
    const QString path = log.path("export.adi");
    for (auto _ : state) {
        if (!exporter.writeTo(path))
            state.SkipWithError(qPrintable(exporter.errorString()));
    }
    state.counters["bytes"] = QFileInfo(path).size();
}
BENCHMARK(BM_AdifExportFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_AdifTextOnly(benchmark::State& state)
{
    // Queried once ahead of the loop, so the figure covers building the text and neither the
    // database nor the file.
    const std::vector<LogRecord> records = benchLog().db().records().value();
    for (auto _ : state) {
        QString text = adif::adifFileText(QStringLiteral("NOCALL"), records, adif::Kind::File);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_AdifTextOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Collects every run and prints one Markdown table at the end.
class MarkdownReporter : public benchmark::BenchmarkReporter {
public:
    // Returning true lets the benchmarks go ahead; printing nothing here keeps the library's
    // context lines out of the Markdown.
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                std::fprintf(stderr, "%s failed: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
                failed_ = true;
                continue;
            }
            // The adjusted time is in the run's own unit, so it is converted to milliseconds:
            // 120000 in microseconds becomes 120000 * 1000 / 1000000 = 120.
            const double ms = run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond)
                / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // function_name is the bare name, without suffixes such as the minimum time that
            // benchmark_name() adds, so it matches the keys in Finalize.
            rows_.push_back({run.run_name.function_name, ms, static_cast<long long>(run.iterations)});
        }
    }

    void Finalize() override
    {
        // Keys must equal the benchmark function names. A benchmark not listed here still gets its
        // row, under its own name and with a dash as goal.
        const std::map<std::string, std::pair<const char*, const char*>> described{
            {"BM_LogbookRefill", {"refill the Logbook list (query, model reset, paint)", "< 150 ms"}},
            {"BM_AdifExportFile", {"ADIF export to a file (query, text, write)", "< 300 ms"}},
            {"BM_AdifTextOnly", {"ADIF text from records in memory", "—"}},
        };
        std::printf("### Logbook (%d records, offscreen)\n\n", kRecords);
        std::printf("| measure | time per run | runs | goal |\n|---|---|---|---|\n");
        for (const Row& row : rows_) {
            const auto it = described.find(row.name);
            std::printf("| %s | %.1f ms | %lld | %s |\n", it != described.end() ? it->second.first : row.name.c_str(),
                        row.ms, row.iterations, it != described.end() ? it->second.second : "—");
        }
        std::printf("\n");
    }

    bool failed() const { return failed_; }

private:
    struct Row {
        std::string name;
        double ms;
        long long iterations;
    };
    std::vector<Row> rows_;
    bool failed_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which picks its platform plugin when constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Qt and the library have each taken their own options out of argv by now, so whatever is left
    // is unknown and stops the program before the database is built.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    MarkdownReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
