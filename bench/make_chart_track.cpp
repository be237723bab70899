// make_chart_track DAYS FILE: writes a merged track file of DAYS generated days (see
// bench_files::chart_track) for the chart benchmark. Exit code 0, or 2 for a usage error and 1
// when the file cannot be written.
#include "bench_files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_chart_track DAYS FILE\n");
        return 2;
    }
    const int days = std::atoi(argv[1]);
    if (days < 1) {
        std::fprintf(stderr, "make_chart_track: DAYS is a positive number\n");
        return 2;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << bench_files::chart_track(days);
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_chart_track: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
