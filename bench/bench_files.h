// Generated inputs for the benchmarks: text captures and unmerged track files of any size, in
// date order, reverse date order, or shuffled with repeated dates; merged tracks to chart.
#pragma once

#include <string>

namespace bench_files {

enum class Order { ascending, descending, shuffled };

// A text capture of `sections` capture sections, each with a quote line of IBM.
std::string text_capture(int sections);

// `records` quote records without a count line. Dates are distinct except that, shuffled,
// about 10 % of the records repeat an earlier record's date with another time.
std::string track_records(int records, Order order);

// A merged track file of `days` days (count line, then one record a day in date order): a
// random walk of closing prices from 50 with highs and lows around them and varied volumes,
// the same for the same number of days.
std::string chart_track(int days);

// The date of record i: distinct for every i, four-digit years from 1000 on.
std::string date_of(int i);

} // namespace bench_files
