/*
 * Builds benchmark inputs as whole strings in memory and leaves writing them to the caller. The
 * generators share one mapping from a record's index to its date, so the order of the indexes is
 * the order of the dates. Random numbers come from engines with fixed seeds, which keeps repeated
 * runs comparable.
 */
#include "bench_files.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

namespace bench_files {

// Months of 28 days make each date valid and a year 336 records long: 335 gives 12/28/1000 and 336
// gives 01/01/1001. i must not be negative.
std::string date_of(int i) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", 1 + (i / 28) % 12, 1 + i % 28,
                  1000 + i / 336);
    return text;
}

std::string text_capture(int sections) {
    std::string text;
    text.reserve(static_cast<std::size_t>(sections) * 200);
    for (int i = 0; i < sections; ++i) {
        const std::string date = date_of(i);
        text += "PRODIGY (R)  Quote Track   " + date + "   16:05 ET\n";
        text += "DEC       25 1/2    +1/4     25 1/4   25 3/4   25 1/8    456000\n";
        text += "IBM       52 3/8    -1 1/4   52 1/2   52 5/8   52 1/8    1234500\n";
    }
    return text;
}

std::string track_records(int records, Order order) {
    std::vector<int> days(static_cast<std::size_t>(records));
    std::iota(days.begin(), days.end(), 0);
    std::mt19937 random(42);
    if (order == Order::descending)
        std::reverse(days.begin(), days.end());
    if (order == Order::shuffled) {
        // Overwrites every tenth day with one drawn from the list, 1000 of 10000, before the
        // shuffle scatters the repeats.
        for (std::size_t i = 0; i < days.size(); i += 10)
            days[i] = days[random() % days.size()];
        std::shuffle(days.begin(), days.end(), random);
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(records) * 80);
    char line[128];
    for (std::size_t i = 0; i < days.size(); ++i) {
        // The time follows the position, price and volume the day: day 95 gives 15.375 and 1095
        // wherever it stands.
        std::snprintf(line, sizeof line,
                      "%s,%02d:%02d,%d.375000,-0.250000,52.500000,52.625000,"
                      "52.125000,%d\n",
                      date_of(days[i]).c_str(), 9 + static_cast<int>(i % 8),
                      static_cast<int>(i % 60), 10 + days[i] % 90, 1000 + days[i]);
        text += line;
    }
    return text;
}

std::string chart_track(int days) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> move(-0.5, 0.5);
    std::uniform_real_distribution<double> spread(0.0, 1.0);
    std::uniform_int_distribution<int> volume(100000, 2000000);
    std::string text = std::to_string(days) + "\n";
    text.reserve(static_cast<std::size_t>(days) * 80);
    double last = 50.0;
    char line[160];
    for (int i = 0; i < days; ++i) {
        last = std::max(1.0, last + move(random));
        const double high = last + spread(random);
        // As last is at least 1.0, the floor of 0.5 cannot lift the low above the close.
        const double low = std::max(0.5, last - spread(random));
        std::snprintf(line, sizeof line, "%s,16:00,%f,%f,%f,%f,%f,%d\n", date_of(i).c_str(), last,
                      move(random), last, high, low, volume(random));
        text += line;
    }
    return text;
}

} // namespace bench_files
