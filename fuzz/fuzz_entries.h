// The reader entry points the fuzz targets drive, shared with the test that replays the seed
// corpora: each writes its input as the file that reader reads, in the current folder, runs
// the reader on it and removes what it left. Message boxes are the caller's business (the
// scripted user takes them). One thread.
#pragma once

#include "delimited_import.h"
#include "doscalls.h"
#include "text_import.h"
#include "track_data.h"
#include "track_load.h"
#include "track_merge.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

namespace fuzz_entries {

inline bool write_input(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(name, "wb");
    if (!file)
        return false;
    const bool is_written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && is_written;
}

inline void capture_text(const std::uint8_t* data, std::size_t size) {
    if (write_input("fuzz.txt", data, size))
        GetQuotes(HWND_DESKTOP, "fuzz.txt", "IBM");
    std::remove("fuzz.txt");
    std::remove("IBM.QTS");
}

inline void capture_csv(const std::uint8_t* data, std::size_t size) {
    if (write_input("fuzz.csv", data, size))
        GetPQDelimited(HWND_DESKTOP, "fuzz.csv", "IBM");
    std::remove("fuzz.csv");
    std::remove("IBM.QTS");
}

inline void track_merge(const std::uint8_t* data, std::size_t size) {
    if (write_input("IBM.QTS", data, size))
        SortQuote(HWND_DESKTOP, "IBM", ".QTS");
    std::remove("IBM.QTS");
}

inline void track_load(const std::uint8_t* data, std::size_t size) {
    if (write_input("IBM.QTS", data, size)) {
        LONG days = 0, max_volume = 0;
        float *last = nullptr, *change = nullptr, *open = nullptr, *low = nullptr, *high = nullptr,
              *average = nullptr;
        LONG* volume = nullptr;
        char* dates = nullptr;
        float max_last, min_last, max_change, max_open, min_low, max_high;
        char first_date[CB_DATE] = "", first_time[CB_TIME] = "", last_date[CB_DATE] = "",
             last_time[CB_TIME] = "";
        if (ReadPData(HWND_DESKTOP, &days, &last, &change, &open, &low, &high, &volume, &max_last,
                      &min_last, &max_change, &max_open, &min_low, &max_high, &max_volume, "IBM",
                      first_date, first_time, last_date, last_time, &dates)) {
            // Touch every loaded element, as a chart would.
            volatile float sum = 0.0f;
            for (LONG i = 0; i < days; ++i)
                sum = sum + last[i] + change[i] + open[i] + high[i] + low[i] +
                      static_cast<float>(volume[i] & 1) +
                      static_cast<float>(dates[i * CB_DAYDATE + CB_DAYDATE - 1]);
            for (LONG p : {3, 21}) {
                period = p;
                if (XDayAvg(HWND_DESKTOP, days, last, &average))
                    for (LONG i = 0; i < days - p; ++i)
                        sum = sum + average[i];
            }
            period = DEFAULT_PERIOD;
            DosFreeMem(last);
            DosFreeMem(volume);
            DosFreeMem(dates);
            if (average)
                DosFreeMem(average);
        }
    }
    std::remove("IBM.QTS");
}

} // namespace fuzz_entries
