/*
 * Turns a symbol's track into one print job. run_print parses the words into PrintOptions,
 * print_chart starts the window layer and loads the track, and print_loaded_track fills a request
 * with the default queue, the chart kind and the font and hands it to PrintPage. The exit code
 * travels back up the same way. The track is not a parameter of the printing step, so print_chart
 * must have loaded it and keep it in scope until the page is done.
 */
#include "quotara_track_print.h"

#include "chart_font_profile.h"
#include "console.h"
#include "draw_inputs.h"
#include "loaded_track.h"
#include "pmspl.h"
#include "pmwin.h"
#include "print_page.h"
#include "print_queue.h"
#include "quotara_track.h"
#include "res_ids.h"
#include "text_copy.h"
#include "track_data.h"

#include <string>

namespace quotara_track {

namespace {

// An empty symbol means none has been seen yet, which run_print uses both to accept the first one
// and to notice a missing one.
struct PrintOptions {
    bool is_full = false;
    int period_days = DEFAULT_PERIOD;
    std::string symbol;
};

// Puts the program's general not-printed text on the first line and the reason for this case under
// it.
void show_not_printed(const char* reason) {
    const std::string text = std::string(szNotPrinted) + "\n" + reason;
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text.c_str(), "Quotara", 0,
                  MB_OK | MB_WARNING | MB_MOVEABLE);
}

// The loaded track printed as the picture, in the chart font the program keeps.
int print_loaded_track(HAB hab, const PrintOptions& options) {
    PRINTREQUEST request = {};
    if (!QueryDefaultQueue(request.szQueueName, request.szDriverName)) {
        // A scheduler that did not answer is named as such: it may well have a default queue.
        char silence[CCHPRINTREASON] = "";
        DevQueryLastErrorText(silence, sizeof silence);
        // An empty text means no scheduler error was reported, so the message names the missing
        // default queue instead.
        show_not_printed(silence[0] ? silence
                                    : "There is no default printer queue with a printer driver.");
        return 1;
    }
    CopyText(request.szDocName, sizeof request.szDocName, "Quotara");
    request.di.ulShowChart = options.is_full ? PICTURE_FULLCHART : PICTURE_CLOSINGCHART;
    ReadFolderChartFont(hab, &request.di.fAttrs, &request.di.sizef);
    // No earlier drawing exists in this run to take bounds from, so they start as unmeasured.
    DRAWSTATE state = {{BOUNDS_UNMEASURED, BOUNDS_UNMEASURED, BOUNDS_UNMEASURED, BOUNDS_UNMEASURED},
                       1};
    char reason[CCHPRINTREASON] = "";
    if (PrintPage(hab, &state, &request, reason, sizeof reason) != PRINT_DONE) {
        show_not_printed(reason);
        return 1;
    }
    return 0;
}

int print_chart(const PrintOptions& options) {
    // A scheduled job has no display: the printer's page needs none.
    platform::use_offscreen_host();
    const HAB hab = WinInitialize(0);
    if (!hab)
        return 1;
    // Starts as a failure, so a track that does not load needs no branch of its own.
    int rc = 1;
    {
        // The inner block destroys the track before WinTerminate ends the layer it was loaded
        // under.
        LoadedTrack track;
        if (track.load(options.symbol, options.period_days))
            rc = print_loaded_track(hab, options);
    }
    WinTerminate(hab);
    return rc;
}

} // namespace

int run_print(const std::vector<std::string>& args) {
    PrintOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--full") {
            options.is_full = true;
        } else if (args[i] == "--period") {
            // Tests that a value exists before reading it; the index moves past it only once it is
            // accepted.
            if (i + 1 >= args.size() || !parse_period(args[i + 1], &options.period_days))
                return usage_error("--period takes 3, 5, 10, 21 or 30");
            ++i;
        } else if (options.symbol.empty() && !args[i].starts_with("--")) {
            options.symbol = upper_symbol(args[i]);
        } else {
            // Reached by a second symbol as well as by an unknown option, so "print ABC DEF" and
            // "print --x ABC" give the same message.
            return usage_error("print needs exactly one symbol");
        }
    }
    // Also catches a symbol that was nothing but blanks and became empty when trimmed.
    if (options.symbol.empty())
        return usage_error("print needs exactly one symbol");
    return print_chart(options);
}

} // namespace quotara_track
