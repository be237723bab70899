#include "quotara_track_print.h"

#include "doscalls.h"
#include "draw_inputs.h"
#include "loadtrack.h"
#include "pmwin.h"
#include "print_page.h"
#include "print_queue.h"
#include "res_ids.h"
#include "text_copy.h"
#include "trackdata.h"
#include "trackfile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quotara_track {

namespace {

struct PrintOptions {
    bool is_full = false;
    int period_days = DEFAULT_PERIOD;
    std::string symbol;
};

int usage_error(const char* why) {
    std::fprintf(stderr,
                 "quotara-track: %s\nusage: quotara-track print [--full] [--period N] SYMBOL\n",
                 why);
    return 2;
}

bool parse_period(const std::string& text, int* period_days) {
    for (int allowed : {3, 5, 10, 21, 30}) {
        if (text == std::to_string(allowed)) {
            *period_days = allowed;
            return true;
        }
    }
    return false;
}

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

void show_not_printed(const char* reason) {
    const std::string text = std::string(szNotPrinted) + "\n" + reason;
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, text.c_str(), "Quotara", 0,
                  MB_OK | MB_WARNING | MB_MOVEABLE);
}

// A scheduled job has no display: the page devices need only an offscreen one.
void use_offscreen_without_display() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

// The loaded track printed as the picture; the track mutex is held by the caller.
int print_loaded_track(HAB hab, const PrintOptions& options) {
    PRINTREQUEST request = {};
    if (!QueryDefaultQueue(request.szQueueName, request.szDriverName)) {
        show_not_printed("There is no default printer queue with a printer driver.");
        return 1;
    }
    CopyText(request.szDocName, sizeof request.szDocName, "Quotara");
    request.di.ulShowChart = options.is_full ? PICTURE_FULLCHART : PICTURE_CLOSINGCHART;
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
    if (!CheckSymbol(HWND_DESKTOP, options.symbol.c_str()))
        return 1;
    use_offscreen_without_display();
    const HAB hab = WinInitialize(0);
    if (!hab)
        return 1;
    std::snprintf(szSymbolSelected, sizeof szSymbolSelected, "%s", options.symbol.c_str());
    period = options.period_days;
    if (DosCreateMutexSem(nullptr, &hmtxsemTrackData, 0, FALSE) != NO_ERROR) {
        std::fprintf(stderr, "quotara-track: cannot create the track lock\n");
        return 1;
    }
    DosRequestMutexSem(hmtxsemTrackData, SEM_INDEFINITE_WAIT);
    int rc = 1;
    if (LoadTrack(HWND_DESKTOP, options.symbol.c_str()))
        rc = print_loaded_track(hab, options);
    ReleaseTrack();
    DosReleaseMutexSem(hmtxsemTrackData);
    DosCloseMutexSem(hmtxsemTrackData);
    hmtxsemTrackData = 0;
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
            if (i + 1 >= args.size() || !parse_period(args[i + 1], &options.period_days))
                return usage_error("--period takes 3, 5, 10, 21 or 30");
            ++i;
        } else if (options.symbol.empty() && !args[i].starts_with("--")) {
            options.symbol = upper(args[i]);
        } else {
            return usage_error("print needs exactly one symbol");
        }
    }
    if (options.symbol.empty())
        return usage_error("print needs exactly one symbol");
    return print_chart(options);
}

} // namespace quotara_track
