// Benchmarks of the settings profile with many keys: the profile work of a start (the show-logo
// flag, the settings load and the chart font, each its own transaction),
// one key looked up in an open profile, and one key written. The profiles hold 80,000 tracked
// symbols (about 2 MB), 600,000 (about 15 MB, near the read limit) and, for the start, 2,500,000
// (about 63 MB, of which the first 16 MiB are read). Each runs in a fresh
// working folder; the scripted user takes any message box.
#include "font_choice.h"
#include "logo.h"
#include "parm.h"
#include "profiles.h"
#include "run_settings.h"
#include "scripted_user.h"
#include "working_folder.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

// The application record, which the program's start-up defines.
PARM Parm;

namespace {

std::string symbol(long i) {
    return "SYMBOL" + std::to_string(100000 + i);
}

// A profile of the program's own keys and n tracked symbols.
void write_profile(long n) {
    std::ofstream out("quotara.ini", std::ios::binary | std::ios::trunc);
    out << "[Quotara]\nQUOTARA_P_PATH = \"c:\\\\prodigy\\\\prodigy.exe\"   # the terminal\n"
           "QUOTARA_HW_SPEED = hex:05000000\nQUOTARA_SHOW_LOGO = hex:00000000\n"
           "QUOTARA_TRANSCRIPTS = \"1\"\n\n# every symbol ever tracked\n[*P Tracked S*]\n";
    for (long i = 0; i < n; ++i)
        out << symbol(i) << " = \"Checked\"\n";
    out << "\n[*P Last S*]\nLastSymbol = \"IBM\"\n";
}

void bm_start_profile_work(benchmark::State& state) {
    testkit::WorkingFolder folder;
    testkit::ScriptedUser user;
    for (auto _ : state) {
        // A file this process has not read yet, as at a start.
        state.PauseTiming();
        write_profile(state.range(0));
        state.ResumeTiming();
        BOOL fLogo = 1;
        ReadShowLogo(&fLogo);
        ulHSpeedValue = 0;
        LoadProfileSettings(0);
        FATTRS fat = {};
        SIZEF sizefStored = {};
        GetFontProfile(&fat, &sizefStored);
        // Beyond the read limit the profile is damaged: its box is the one box of the start.
        const std::size_t boxes = state.range(0) > 600000 ? 1 : 0;
        if (fLogo != 0 || ulHSpeedValue != 5 || user.boxes().size() != boxes)
            state.SkipWithError("the settings were not read");
        user.clear();
    }
}
BENCHMARK(bm_start_profile_work)
    ->Arg(80000)
    ->Arg(600000)
    ->Arg(2500000)
    ->Unit(benchmark::kMillisecond);

void bm_query_key(benchmark::State& state) {
    testkit::WorkingFolder folder;
    write_profile(state.range(0));
    HINI hini = PrfOpenProfile(0, "quotara.ini");
    long i = 0;
    for (auto _ : state) {
        char buf[16];
        const std::string key = symbol(i++ % state.range(0));
        if (PrfQueryProfileString(hini, "*P Tracked S*", key.c_str(), nullptr, buf, sizeof buf) !=
            8)
            state.SkipWithError("a key was not found");
    }
    PrfCloseProfile(hini);
}
BENCHMARK(bm_query_key)->Arg(80000)->Arg(600000);

void bm_write_key(benchmark::State& state) {
    testkit::WorkingFolder folder;
    write_profile(state.range(0));
    HINI hini = PrfOpenProfile(0, "quotara.ini");
    for (auto _ : state)
        if (!PrfWriteProfileString(hini, "*P Last S*", "LastSymbol", "CSCO"))
            state.SkipWithError("the write failed");
    PrfCloseProfile(hini);
}
BENCHMARK(bm_write_key)->Arg(80000)->Arg(600000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
