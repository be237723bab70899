// quotara-track show: loads the track as the main window does (the track mutex held, the
// series globals filled by ReadPData and XDayAvg) and prints it for scripts.
#include "quotara_track.h"

#include "doscalls.h"
#include "qtext.h"
#include "readpdata.h"
#include "trackdata.h"
#include "trackfile.h"

#include <cstdio>
#include <string>

namespace quotara_track {
namespace {

std::string price(float value) {
    char text[CB_LINE];
    FormatPrice(text, sizeof text, value);
    return text;
}

void release_series() {
    for (void* block : {static_cast<void*>(pafLast), static_cast<void*>(palVolumn),
                        static_cast<void*>(pafXDayAvg)}) {
        if (block)
            DosFreeMem(block);
    }
    pafLast = pafChangeBid = pafOpenAsked = pafHigh = pafLow = pafXDayAvg = nullptr;
    palVolumn = nullptr;
    lNumOfLines = 0;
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
        const std::string average = day >= period ? price(pafXDayAvg[day - period]) : std::string();
        std::printf("%.*s,%s,%s\n", static_cast<int>(date.cch), date.pch,
                    price(pafLast[day]).c_str(), average.c_str());
    }
    std::fclose(file);
}

bool load(const std::string& symbol) {
    std::snprintf(szSymbolShow, sizeof szSymbolShow, "%s", symbol.c_str());
    float* previous_last = pafLast;
    LONG* previous_volume = palVolumn;
    if (!ReadPData(HWND_DESKTOP, &lNumOfLines, &pafLast, &pafChangeBid, &pafOpenAsked, &pafLow,
                   &pafHigh, &palVolumn, &fMaxLast, &fMinLast, &fMaxChangeBid, &fMaxOpenAsked,
                   &fMinLow, &fMaxHigh, &lMaxVolumn, symbol.c_str(), szFirstDate, szFirstTime,
                   szLastDate, szLastTime))
        return false;
    if (previous_last)
        DosFreeMem(previous_last);
    if (previous_volume)
        DosFreeMem(previous_volume);
    return XDayAvg(HWND_DESKTOP, lNumOfLines, pafLast, &pafXDayAvg) != 0;
}

} // namespace

int run_show(const std::string& symbol, int period_days) {
    if (!CheckSymbol(HWND_DESKTOP, symbol.c_str()))
        return 1;
    std::snprintf(szSymbolSelected, sizeof szSymbolSelected, "%s", symbol.c_str());
    period = period_days;
    if (DosCreateMutexSem(nullptr, &hmtxsemTrackData, 0, FALSE) != NO_ERROR) {
        std::fprintf(stderr, "quotara-track: cannot create the track lock\n");
        return 1;
    }
    DosRequestMutexSem(hmtxsemTrackData, SEM_INDEFINITE_WAIT);
    const bool is_loaded = load(symbol);
    if (is_loaded) {
        std::printf("symbol: %s\n", szSymbolShow);
        std::printf("days: %ld\n", static_cast<long>(lNumOfLines));
        std::printf("period: %ld\n", static_cast<long>(period));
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
    }
    release_series();
    DosReleaseMutexSem(hmtxsemTrackData);
    DosCloseMutexSem(hmtxsemTrackData);
    hmtxsemTrackData = 0;
    return is_loaded ? 0 : 1;
}

} // namespace quotara_track
