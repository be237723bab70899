// quotara-track show: loads the track as the main window does (LoadedTrack) and prints it for
// scripts.
#include "quotara_track.h"

#include "loaded_track.h"
#include "quote_text.h"
#include "track_data.h"
#include "track_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace quotara_track {
namespace {

std::string price(float value) {
    char text[CB_LINE];
    FormatPrice(text, sizeof text, value);
    return text;
}

// Lines of output gathered in large blocks, written with one call each.
class OutputBlock {
  public:
    OutputBlock() { m_text.reserve(block_size + 2 * CB_LINE); }
    ~OutputBlock() { flush(); }
    void append(const char* text, std::size_t size) {
        m_text.append(text, size);
        if (m_text.size() >= block_size)
            flush();
    }
    void flush() {
        std::fwrite(m_text.data(), 1, m_text.size(), stdout);
        m_text.clear();
    }

  private:
    static constexpr std::size_t block_size = 1 << 20;
    std::string m_text;
};

// One line a day: the date field, the last price, and the average ending at that day.
void print_day(OutputBlock* out, const char* date, std::size_t date_size, LONG day) {
    char line[3 * CB_LINE];
    std::size_t size = std::min(date_size, sizeof line - 2 * CB_LINE);
    std::memcpy(line, date, size);
    line[size++] = ',';
    size += FormatPrice(line + size, CB_LINE, pafLast[day]);
    line[size++] = ',';
    const LONG averaged = lXDayAvgPeriod;
    if (pafXDayAvg && averaged > 0 && day >= averaged)
        size += FormatPrice(line + size, CB_LINE, pafXDayAvg[day - averaged]);
    line[size++] = '\n';
    out->append(line, size);
}

// The dates as the loader kept them, unless one was too long for it: then the date fields are
// read from the track file the same way the loader reads it (the count line, then one record
// per line buffer).
void print_days(const std::string& track_name) {
    OutputBlock out;
    if (!fDayDateCut) {
        for (LONG day = 0; day < lNumOfLines; ++day) {
            const char* date = pachDayDate + static_cast<std::size_t>(day) * CB_DAYDATE;
            print_day(&out, date, std::strlen(date), day);
        }
        return;
    }
    std::FILE* file = OpenProgramFile(track_name.c_str(), "r");
    if (!file)
        return;
    char line[CB_LINE];
    ReadQuoteLine(file, line);
    for (LONG day = 0; day < lNumOfLines && ReadQuoteLine(file, line) >= 0; ++day) {
        const char* cursor = line;
        TEXTSPAN date{line, 0};
        NextToken(&cursor, ',', &date);
        print_day(&out, date.pch, date.cch, day);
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
    std::fflush(stdout);
    print_days(symbol + TRACK_EXT);
    return 0;
}

} // namespace quotara_track
