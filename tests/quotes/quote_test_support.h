// Shared set-up of the quote tests: a fresh working folder and a scripted user per test, the
// fixtures folder, and reading a track into the series globals (released by ReleaseTrack).
#pragma once

#include "doscalls.h"
#include "pmwin.h"
#include "quote_lines.h"
#include "scripted_user.h"
#include "track_data.h"
#include "track_load.h"
#include "track_load_symbol.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quote_test {

inline std::string fixture_path(const std::string& name) {
    return std::string(QUOTARA_TEST_DATA) + "/quotes/" + name;
}

// ReadPData alone into the series globals: the step the load tests look at, without the
// moving average that LoadTrack computes after it.
inline int read_track(const char* symbol) {
    return ReadPData(HWND_DESKTOP, &lNumOfLines, &pafLast, &pafChangeBid, &pafOpenAsked, &pafLow,
                     &pafHigh, &palVolumn, &fMaxLast, &fMinLast, &fMaxChangeBid, &fMaxOpenAsked,
                     &fMinLow, &fMaxHigh, &lMaxVolumn, symbol, szFirstDate, szFirstTime, szLastDate,
                     szLastTime, &pachDayDate);
}

class QuoteTest : public ::testing::Test {
  protected:
    ~QuoteTest() override {
        ReleaseTrack();
        period = DEFAULT_PERIOD;
    }

    std::vector<testkit::SeenBox> boxes() const { return m_user.boxes(); }
    std::vector<std::string> box_texts() const { return m_user.texts(); }

    testkit::WorkingFolder m_folder;
    testkit::ScriptedUser m_user;
};

} // namespace quote_test
