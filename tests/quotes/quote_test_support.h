// Shared set-up of the quote tests: a fresh working folder and a scripted user per test, the
// fixtures folder, and loading a track into the series globals and releasing it again.
#pragma once

#include "doscalls.h"
#include "pmwin.h"
#include "readpdata.h"
#include "scripted_user.h"
#include "trackdata.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quote_test {

inline std::string fixture_path(const std::string& name) {
    return std::string(QUOTARA_TEST_DATA) + "/quotes/" + name;
}

// Releases the loaded track's blocks and puts the series globals back to their start values.
inline void release_track() {
    if (pafLast)
        DosFreeMem(pafLast);
    if (palVolumn)
        DosFreeMem(palVolumn);
    if (pafXDayAvg)
        DosFreeMem(pafXDayAvg);
    pafLast = pafChangeBid = pafOpenAsked = pafHigh = pafLow = pafXDayAvg = nullptr;
    palVolumn = nullptr;
    lNumOfLines = 0;
    period = DEFAULT_PERIOD;
}

// Loads the track of symbol into the series globals as the main window does.
inline int load_track(const char* symbol) {
    return ReadPData(HWND_DESKTOP, &lNumOfLines, &pafLast, &pafChangeBid, &pafOpenAsked, &pafLow,
                     &pafHigh, &palVolumn, &fMaxLast, &fMinLast, &fMaxChangeBid, &fMaxOpenAsked,
                     &fMinLow, &fMaxHigh, &lMaxVolumn, symbol, szFirstDate, szFirstTime, szLastDate,
                     szLastTime);
}

class QuoteTest : public ::testing::Test {
  protected:
    ~QuoteTest() override { release_track(); }

    std::vector<testkit::SeenBox> boxes() const { return m_user.boxes(); }
    std::vector<std::string> box_texts() const { return m_user.texts(); }

    testkit::WorkingFolder m_folder;
    testkit::ScriptedUser m_user;
};

} // namespace quote_test
