// The quote and tool tests' one way to write a quote record line, so every test spells the
// record layout the same way.
#pragma once

#include <cstdio>
#include <string>

namespace quote_lines {

// "date,time,last,change,open,high,low,volume\n" with the prices in six places, as the
// importers write it.
inline std::string record_line(const std::string& date, const std::string& time, double last = 1.0,
                               double change = 0.0, double open = 0.0, double high = 0.0,
                               double low = 0.0, long volume = 100) {
    char line[256];
    std::snprintf(line, sizeof line, "%s,%s,%f,%f,%f,%f,%f,%ld\n", date.c_str(), time.c_str(), last,
                  change, open, high, low, volume);
    return line;
}

// The date MM/DD/YYYY of day i, distinct for every i (four-digit years from 1000 on).
inline std::string date_of(int i) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", 1 + (i / 28) % 12, 1 + i % 28,
                  1000 + i / 336);
    return text;
}

} // namespace quote_lines
