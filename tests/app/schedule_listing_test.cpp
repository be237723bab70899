// The schedule listing on show in the running program: however many entries the schedule
// holds, each row lies inside the client, rows do not run into each other, and the listing
// takes more columns only when one does not fit the client's height.
#include "dl_schedule.h"
#include "dl_time.h"
#include "download_commands.h"
#include "pmgpi.h"
#include "pmwin.h"
#include "recording.h"
#include "running_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

using quotara_test::RunningProgram;
using testkit::Primitive;

class ScheduleListing : public RunningProgram {
  protected:
    void SetUp() override {
        ASSERT_EQ(start(), 1);
        ASSERT_TRUE(wait_for_picture());
    }
    void add_entries(int from, int to) {
        for (int i = from; i < to; i++) {
            DLSCHEDULE dl{};
            const std::string hour = std::to_string(16 + i / 60);
            const std::string minute = std::to_string(i % 60);
            std::strcpy(dl.szHour, hour.c_str());
            std::strcpy(dl.szMinute, minute.c_str());
            std::strcpy(dl.szDay, "15");
            std::strcpy(dl.szMonth, "3");
            std::strcpy(dl.szYear, "1994");
            std::snprintf(dl.szKeyFile, sizeof dl.szKeyFile, "keys%02d.txt", i);
            ASSERT_TRUE(SetDLMoment(&dl));
            ASSERT_EQ(AddDLSchedule(&Parm, &dl), DLADD_ADDED);
        }
    }
    // Where each key file name was drawn last, in client pels.
    std::vector<POINTL> key_file_places(int count) {
        testkit::Recording recording(Parm.hpsClient);
        ShowSchedule(Parm.hwndClient);
        const auto is_drawn = [&] {
            std::set<std::string> names;
            for (const auto& text : recording.texts())
                if (text.starts_with("keys"))
                    names.insert(text);
            return static_cast<int>(names.size()) == count;
        };
        EXPECT_TRUE(testkit::pump_until(is_drawn));
        EXPECT_TRUE(settle());
        std::vector<POINTL> places;
        std::vector<Primitive> drawn;
        for (const auto& text : recording.of_kind(Primitive::Kind::Text))
            if (text.text.starts_with("keys"))
                drawn.push_back(text);
        for (std::size_t i = drawn.size() - std::min<std::size_t>(drawn.size(), count);
             i < drawn.size(); i++) {
            const Primitive& text = drawn[i];
            POINTL ptl = text.points[0];
            GpiConvert(Parm.hpsClient, CVTC_WORLD, CVTC_PAGE, 1, &ptl);
            places.push_back(ptl);
        }
        return places;
    }
};

TEST_F(ScheduleListing, EveryEntryStaysInsideTheClientInReadableRows) {
    testkit::resize_client(Parm.hwndFrame, 640, 400);
    const struct {
        int entries;
        std::size_t columns;
    } cases[] = {{5, 1}, {30, 2}, {MAXDLSCHEDULE, 2}};
    int added = 0;
    for (const auto& c : cases) {
        add_entries(added, c.entries);
        added = c.entries;
        const auto places = key_file_places(c.entries);
        ASSERT_EQ(places.size(), static_cast<std::size_t>(c.entries));
        std::set<LONG> columns;
        for (const POINTL& ptl : places) {
            EXPECT_GE(ptl.x, 0) << c.entries;
            EXPECT_LT(ptl.x, 640) << c.entries;
            EXPECT_GE(ptl.y, 0) << c.entries;
            EXPECT_LT(ptl.y + 12, 400) << c.entries; // the glyphs above the baseline too
            columns.insert(ptl.x);
        }
        EXPECT_EQ(columns.size(), c.columns) << c.entries;
        // Rows of a column at least a line of the font apart.
        for (std::size_t i = 1; i < places.size(); i++) {
            if (places[i].x == places[i - 1].x) {
                EXPECT_GE(places[i - 1].y - places[i].y, 10) << c.entries << " row " << i;
            }
        }
    }
}

} // namespace
