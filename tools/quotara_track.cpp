// quotara-track: import text or delimited captures into a symbol's track file, merge it, show
// it loaded with its moving average, print its chart or draw it into a picture file. Exit code 0
// when every step succeeded, 1 otherwise, 2 for a usage error.
#include "quotara_track.h"
#include "quotara_track_print.h"
#include "track_download.h"

#include "console.h"
#include "delimited_import.h"
#include "pmwin.h"
#include "text_import.h"
#include "track_data.h"
#include "track_file.h"
#include "track_lock.h"
#include "track_merge.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int exit_ok = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

// The periods, the 1024x768 default, the speed range and the 60-minute limit are plain text in
// this one literal. Change them together with parse_period, default_width, default_height and the
// checks in parse_download, or the help will contradict the program.
constexpr const char* usage_text =
    "usage: quotara-track import SYMBOL FILE...      import text captures, then merge\n"
    "       quotara-track import-csv SYMBOL FILE...  import delimited captures, then merge\n"
    "       quotara-track merge SYMBOL               merge the track file SYMBOL.QTS\n"
    "       quotara-track show [--period N] SYMBOL   load SYMBOL.QTS with its N-day moving\n"
    "                                                average (N: 3, 5, 10, 21 or 30; 21)\n"
    "       quotara-track print [--full] [--period N] SYMBOL\n"
    "                                                print the closing-price chart (the full\n"
    "                                                chart with --full) on the default printer\n"
    "       quotara-track chart [--full] [--period N] [--size WxH] --out FILE SYMBOL\n"
    "                                                draw the closing-price chart (--full: the\n"
    "                                                high-low-close chart) into FILE, .png,\n"
    "                                                .svg or .pdf (W x H pels; 1024x768), in\n"
    "                                                the chart font of ./quotara.ini\n"
    "       quotara-track download --program PATH --keys FILE [--speed N] [--command CMD]\n"
    "                              [--limit MIN] [--transcript FILE]\n"
    "                                                one download without a window: PATH is\n"
    "                                                started on a terminal, FILE's keys typed\n"
    "                                                after three delays of speed N (0-9; the\n"
    "                                                profile's), CMD run when it has ended;\n"
    "                                                hung up after MIN minutes (the profile's,\n"
    "                                                60); exit 0, CMD's failing status, 3 when\n"
    "                                                hung up, 2 for a bad key file\n"
    "       quotara-track --help | --version\n"
    "Works in the current folder. Message boxes are written as lines: information on\n"
    "standard output, everything else on standard error.\n"
    "An import or merge locks SYMBOL.QTS; a second one waits up to 10 seconds, then fails.\n"
    "A merge writes .SYMBOL.QTS.merge-XXXXXX beside the track and renames it into place;\n"
    "such a file left by a killed merge holds nothing the track lacks and can be deleted.\n";

// Cuts a symbol that is longer than szSymbolSelected and always ends it with a null. Both callers
// run CheckSymbol first, so a refused symbol leaves the earlier selection as it was.
void select_symbol(const std::string& symbol) {
    std::snprintf(szSymbolSelected, sizeof szSymbolSelected, "%s", symbol.c_str());
}

using ImportFunction = int (*)(HWND, const char*, const char*);

// Appends every file to the track, then merges once, so the cost of the merge does not grow with
// the number of files. The caller chooses the reader through import; is_text only decides whether
// the special-symbol refusal applies.
int run_import(const std::string& symbol, const std::vector<std::string>& files,
               ImportFunction import, bool is_text) {
    // Only the text import refuses a leading &: "&ABC" stops here under import, but goes on to
    // CheckSymbol under import-csv.
    if (is_text && symbol.starts_with("&")) {
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP,
                      "Does not support special symbol in this version.", "Error Message", 222,
                      MB_CANCEL | MB_ERROR | MB_MOVEABLE);
        return exit_failed;
    }
    // Both refusals come before the lock is taken, so neither early return has anything to
    // release.
    if (!CheckSymbol(HWND_DESKTOP, symbol.c_str()))
        return exit_failed;
    select_symbol(symbol);
    // One writer from the first append to the merge's rename: nothing of another import can
    // come between them.
    HoldTrackLock(symbol.c_str());
    // Stays true only if each step succeeds. The call stands to the left of && because && skips
    // its right side once the left is false: with results good, bad, good the sum is false, yet
    // all three files are read. Turning the operands round would skip each file after the first
    // failure.
    bool is_ok = true;
    // A file that fails does not stop the others, nor the merge.
    for (const std::string& file : files)
        is_ok = import(HWND_DESKTOP, file.c_str(), symbol.c_str()) && is_ok;
    // Called first for the same reason: what the good files added is still merged when another
    // file failed, while the exit code keeps the failure.
    is_ok = SortQuote(HWND_DESKTOP, symbol.c_str(), TRACK_EXT) && is_ok;
    // No return lies between taking the lock and this line, so failed imports and a failed merge
    // get here too.
    ReleaseTrackLock(symbol.c_str());
    return is_ok ? exit_ok : exit_failed;
}

// The closing step of run_import on its own, behind the same symbol check and selection, with
// nothing appended first.
int run_merge(const std::string& symbol) {
    if (!CheckSymbol(HWND_DESKTOP, symbol.c_str()))
        return exit_failed;
    select_symbol(symbol);
    return SortQuote(HWND_DESKTOP, symbol.c_str(), TRACK_EXT) ? exit_ok : exit_failed;
}

} // namespace

namespace quotara_track {

// Returns the exit code so that a command can report and leave in one statement. parse_download
// drops the value and returns false instead; run_download then supplies the code.
int usage_error(const char* why) {
    std::fprintf(stderr, "quotara-track: %s\nTry 'quotara-track --help'.\n", why);
    return exit_usage;
}

// The symbol dialog stores what the user types without its blanks at either end, in upper case.
std::string upper_symbol(const std::string& text) {
    // TrimSymbol works on a writable, null-terminated buffer, hence the copy. The added null also
    // keeps the buffer valid when text is empty.
    std::vector<char> typed(text.begin(), text.end());
    typed.push_back('\0');
    TrimSymbol(typed.data());
    // Reads up to the first null, so the string takes its length from the trimmed text and not
    // from the buffer.
    std::string symbol = typed.data();
    for (char& c : symbol) {
        // Changes only the letters a to z, independent of the locale; digits, & and other bytes
        // pass unchanged. " abc1 " is trimmed to "abc1" and becomes "ABC1".
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return symbol;
}

bool parse_period(const std::string& text, int* period_days) {
    // Compares the text itself, so "5" is accepted while "05", "+5" and "5 " are not. On a refusal
    // *period_days keeps its value, which the callers have set to the default.
    for (int allowed : {3, 5, 10, 21, 30}) {
        if (text == std::to_string(allowed)) {
            *period_days = allowed;
            return true;
        }
    }
    return false;
}

// Takes its own copy of the words because it removes the command, and for show also the period
// option, from the front.
int run_command(std::vector<std::string> args) {
    // Looks through all the words before anything runs, so "import ABC --help" prints the usage
    // and imports nothing. The first match wins, even where the word stands as another option's
    // value.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage_text, stdout);
            return exit_ok;
        }
        if (arg == "--version") {
            std::printf("quotara-track %s\n", QUOTARA_VERSION);
            return exit_ok;
        }
    }
    // Has to come before args[0] is read.
    if (args.empty())
        return usage_error("no command given");
    const std::string command = args[0];
    // From here on args[0] is the first word after the command, which the size checks below count
    // from.
    args.erase(args.begin());

    if (command == "import" || command == "import-csv") {
        // Two words are the least that works: the symbol and one file. The check also guards
        // args[0] and the range that starts at the second word.
        if (args.size() < 2)
            return usage_error("import needs a symbol and at least one file");
        const std::vector<std::string> files(args.begin() + 1, args.end());
        const bool is_text = command == "import";
        return run_import(upper_symbol(args[0]), files, is_text ? GetQuotes : GetPQDelimited,
                          is_text);
    }
    if (command == "merge") {
        if (args.size() != 1)
            return usage_error("merge needs exactly one symbol");
        return run_merge(upper_symbol(args[0]));
    }
    if (command == "show") {
        int period_days = DEFAULT_PERIOD;
        // show knows --period only in front of the symbol. "show ABC --period 5" leaves three
        // words and fails the count below, whereas print and chart take their options in any
        // position.
        if (!args.empty() && args[0] == "--period") {
            // The size is tested first, so args[1] is read only when it exists.
            if (args.size() < 2 || !parse_period(args[1], &period_days))
                return usage_error("--period takes 3, 5, 10, 21 or 30");
            args.erase(args.begin(), args.begin() + 2);
        }
        if (args.size() != 1)
            return usage_error("show needs exactly one symbol");
        return run_show(upper_symbol(args[0]), period_days);
    }
    if (command == "print")
        return run_print(args);
    if (command == "chart")
        return run_chart(args);
    if (command == "download")
        return run_download(args);
    // The joined string is a temporary that lives until the call has returned, long enough for
    // usage_error to print from its pointer.
    return usage_error(("unknown command \"" + command + "\"").c_str());
}

} // namespace quotara_track
