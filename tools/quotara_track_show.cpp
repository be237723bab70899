// quotara-track show: loads the track as the main window does (LoadedTrack) and prints it for
// scripts.
#include "quotara_track.h"

#include "loaded_track.h"
#include "quote_text.h"
#include "track_data.h"
#include "track_file.h"

#include <cstdio>
#include <string>

namespace quotara_track {
namespace {

std::string price(float value) {
    char text[CB_LINE];
    FormatPrice(text, sizeof text, value);
    return text;
}

// The date field of each loaded day, read from the track file the same way the loader reads
// it (the count line, then one record per line buffer).
void print_days(const std::string& track_name) {
    std::FILE* file = OpenProgramFile(track_name.c_str(), "r");
    if (!file)
        return;
    char line[CB_LINE];
    ReadQuoteLine(file, line);
    for (LONG day = 0; day < lNumOfLines && ReadQuoteLine(file, line) >= 0; ++day) {
        const char* cursor = line;
        TEXTSPAN date{line, 0};
        NextToken(&cursor, ',', &date);
        const LONG averaged = lXDayAvgPeriod;
        const std::string average = pafXDayAvg && averaged > 0 && day >= averaged
                                        ? price(pafXDayAvg[day - averaged])
                                        : std::string();
        std::printf("%.*s,%s,%s\n", static_cast<int>(date.cch), date.pch,
                    price(pafLast[day]).c_str(), average.c_str());
    }
    std::fclose(file);
}

} // namespace

int run_show(const std::string& symbol, int period_days) {
    LoadedTrack track;
    if (!track.load(symbol, period_days))
        return 1;
    std::printf("symbol: %s\n", szSymbolShow);
    std::printf("days: %ld\n", static_cast<long>(lNumOfLines));
    std::printf("period: %ld\n", static_cast<long>(lXDayAvgPeriod));
    std::printf("first: %s %s\n", szFirstDate, szFirstTime);
    std::printf("last: %s %s\n", szLastDate, szLastTime);
    std::printf("max last: %s\n", price(fMaxLast).c_str());
    std::printf("min last: %s\n", price(fMinLast).c_str());
    std::printf("max change/bid: %s\n", price(fMaxChangeBid).c_str());
    std::printf("max open/asked: %s\n", price(fMaxOpenAsked).c_str());
    std::printf("max high: %s\n", price(fMaxHigh).c_str());
    std::printf("min low: %s\n", price(fMinLow).c_str());
    std::printf("max volume: %ld\n", static_cast<long>(lMaxVolumn));
    print_days(symbol + TRACK_EXT);
    return 0;
}

} // namespace quotara_track
