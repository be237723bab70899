// Benchmarks of the heavy quote paths: text import, the merge in three orders and sizes, and
// loading a million days with the moving average. Each runs in a fresh working folder; the
// scripted user takes the message boxes so they do not reach the output.
#include "bench_files.h"
#include "doscalls.h"
#include "scripted_user.h"
#include "text_import.h"
#include "track_data.h"
#include "track_load_symbol.h"
#include "track_merge.h"
#include "working_folder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

namespace {

// The temporary stream is closed at the end of the statement, so the text is flushed before the
// measured code opens the file.
void write_file(const char* name, const std::string& text) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << text;
}

void bm_import_text(benchmark::State& state) {
    testkit::WorkingFolder folder;
    testkit::ScriptedUser user;
    write_file("capture.txt", bench_files::text_capture(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        // Each pass starts without the track file of the pass before, so the imports do not build
        // on one another. The removal is part of the measured time.
        std::remove("IBM.QTS");
        if (!GetQuotes(HWND_DESKTOP, "capture.txt", "IBM"))
            state.SkipWithError("GetQuotes failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(bm_import_text)->Arg(100000)->Unit(benchmark::kMillisecond);

// The records are generated once, before the loop, and the order is bound by BENCHMARK_CAPTURE, so
// that one body serves all three orders.
void bm_merge(benchmark::State& state, bench_files::Order order) {
    testkit::WorkingFolder folder;
    testkit::ScriptedUser user;
    const std::string records = bench_files::track_records(static_cast<int>(state.range(0)), order);
    for (auto _ : state) {
        state.PauseTiming();
        // Every pass needs the unmerged records again; writing them and clearing the boxes taken
        // so far happen while the clock is stopped.
        write_file("IBM.QTS", records);
        user.clear();
        state.ResumeTiming();
        if (!SortQuote(HWND_DESKTOP, "IBM", ".QTS"))
            state.SkipWithError("SortQuote failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(bm_merge, in_date_order, bench_files::Order::ascending)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_merge, reverse_date_order, bench_files::Order::descending)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(bm_merge, shuffled_10pc_repeats, bench_files::Order::shuffled)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void bm_load_with_average(benchmark::State& state) {
    testkit::WorkingFolder folder;
    testkit::ScriptedUser user;
    const int days = static_cast<int>(state.range(0));
    // track_records writes no count line, so it is put in front here. Ascending records have
    // distinct dates in order, which gives the form of a merged track without running the merge.
    write_file("IBM.QTS", std::to_string(days) + "\n" +
                              bench_files::track_records(days, bench_files::Order::ascending));
    for (auto _ : state) {
        if (!LoadTrack(HWND_DESKTOP, "IBM"))
            state.SkipWithError("load failed");
        // Releasing the track is not measured, and it lets the next load start with none in
        // memory.
        state.PauseTiming();
        ReleaseTrack();
        state.ResumeTiming();
    }
    // Counts days, so the reported rate is days loaded per second.
    state.SetItemsProcessed(state.iterations() * days);
}
BENCHMARK(bm_load_with_average)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
