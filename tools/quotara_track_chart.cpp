// quotara-track chart: the window's picture of a track, drawn into a file. The track is loaded
// as the chart commands load it and drawn by the routine the window's export uses: what the
// file shows is what the window shows at that size.
#include "quotara_track.h"

#include "chart_font_profile.h"
#include "console.h"
#include "draw_inputs.h"
#include "export_picture.h"
#include "loaded_track.h"
#include "pmpage.h"
#include "pmwin.h"
#include "res_ids.h"
#include "track_data.h"

#include <cstdio>
#include <string>

namespace quotara_track {
namespace {

constexpr LONG default_width = 1024;
constexpr LONG default_height = 768;

// The initial values are what an omitted option means. An empty out or symbol means that none was
// given, and parse_request refuses both cases.
struct ChartRequest {
    bool is_full = false;
    int period_days = DEFAULT_PERIOD;
    LONG width = default_width;
    LONG height = default_height;
    std::string out;
    std::string symbol;
};

// A side of 1 to CX_PAGE_MAX pels, in decimal digits only.
bool parse_side(const std::string& text, LONG* side) {
    // Five digits at most keep the sum below 100000, so it cannot overflow before the range is
    // checked. Leading zeros count towards the five: "00640" is read as 640, "000640" is refused.
    if (text.empty() || text.size() > 5)
        return false;
    LONG value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        // "640" builds up as 6, 64, 640.
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > CX_PAGE_MAX)
        return false;
    *side = value;
    return true;
}

bool parse_size(const std::string& text, LONG* width, LONG* height) {
    // Splits at the first x of either case. "800x600x2" leaves "600x2" for the height, which fails
    // on its x, and "x600" fails on the empty width. "800x" has already stored the width when the
    // height fails, but parse_request then ends in a usage error, so the half-changed size is
    // never drawn.
    const auto x = text.find_first_of("xX");
    return x != std::string::npos && parse_side(text.substr(0, x), width) &&
           parse_side(text.substr(x + 1), height);
}

// Returns 0 with *request filled, or the usage error's exit code.
int parse_request(const std::vector<std::string>& args, ChartRequest* request) {
    // Collected and counted after the loop, so the symbol may stand before, between or after the
    // options.
    std::vector<std::string> symbols;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool has_value = i + 1 < args.size();
        if (arg == "--full") {
            request->is_full = true;
        } else if (arg == "--period") {
            // The index moves only when has_value holds, since || stops at the first true operand;
            // args[++i] therefore stays in range. --size relies on the same order.
            if (!has_value || !parse_period(args[++i], &request->period_days))
                return usage_error("--period takes 3, 5, 10, 21 or 30");
        } else if (arg == "--size") {
            if (!has_value || !parse_size(args[++i], &request->width, &request->height))
                return usage_error(
                    ("--size takes WIDTHxHEIGHT in pels, each 1 to " + std::to_string(CX_PAGE_MAX))
                        .c_str());
        } else if (arg == "--out") {
            // Looks at the value before stepping onto it. An empty name is refused here because an
            // empty out later counts as a missing option.
            if (!has_value || args[i + 1].empty())
                return usage_error("--out takes a file name");
            request->out = args[++i];
        } else if (arg.starts_with("--")) {
            // Only words with two dashes reach this as options; one with a single dash is taken as
            // a symbol. The value after --out is never tested for dashes.
            return usage_error(("unknown option \"" + arg + "\"").c_str());
        } else {
            symbols.push_back(arg);
        }
    }
    if (request->out.empty())
        return usage_error("chart needs --out FILE");
    if (symbols.size() != 1)
        return usage_error("chart needs exactly one symbol");
    request->symbol = upper_symbol(symbols[0]);
    return 0;
}

// Covers each export result other than done and not written, and returns the failure code for
// run_chart to pass on.
int cannot_draw(const ChartRequest& request) {
    std::fprintf(stderr, "quotara-track: the chart of %s cannot be drawn\n",
                 request.symbol.c_str());
    return 1;
}

} // namespace

int run_chart(const std::vector<std::string>& args) {
    ChartRequest request;
    // The words are checked in full before the host is started or a track loaded.
    if (const int usage = parse_request(args, &request); usage != 0)
        return usage;

    // Comes before WinInitialize, the same order as in print_chart and run_download.
    platform::use_offscreen_host();
    const HAB hab = WinInitialize(0);
    if (!hab)
        return 1;
    // Zeroed first, so the fields not set below have a known value.
    DRAWINPUTS inputs{};
    inputs.ulShowChart = request.is_full ? PICTURE_FULLCHART : PICTURE_CLOSINGCHART;
    ReadFolderChartFont(hab, &inputs.fAttrs, &inputs.sizef);

    // ExportPicture is not handed the track, so it must be loaded before that call, and the object
    // stays in scope until the picture is finished.
    LoadedTrack track;
    if (!track.load(request.symbol, request.period_days))
        return 1;
    // Starts empty and is shown only when the file could not be written.
    char reason[512] = "";
    switch (ExportPicture(hab, request.out.c_str(), request.width, request.height, &inputs, reason,
                          sizeof reason)) {
    case EXPORT_DONE:
        return 0;
    case EXPORT_NOTWRITTEN:
        std::fprintf(stderr, "quotara-track: cannot write %s: %s\n", request.out.c_str(), reason);
        return 1;
    default:
        return cannot_draw(request);
    }
}

} // namespace quotara_track
