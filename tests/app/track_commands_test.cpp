// The chart and import commands from the menus, as a user meets them: the symbol dialog, the
// file dialog, the imports with their merge, the closing-chart question, and a track that
// cannot be shown.
#include "../quotes/quote_lines.h"
#include "clock_timer.h"
#include "dialogs.h"
#include "draw_inputs.h"
#include "file_bytes.h"
#include "main_window.h"
#include "profiles.h"
#include "readout_window.h"
#include "recording.h"
#include "res_ids.h"
#include "running_program.h"
#include "track_data.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using quotara_test::RunningProgram;
using testkit::DialogHands;
using testkit::FileDialogHands;

const fs::path samples =
    fs::path(QUOTARA_TEST_DATA).parent_path().parent_path() / "data" / "samples";

class TrackCommands : public RunningProgram {
  protected:
    void SetUp() override {
        m_folder.write("quotara.ini", "[Quotara]\nQUOTARA_SHOW_LOGO = hex:00000000\n");
        for (const char* name : {"qtrack01.txt", "qtrack02.txt", "quotes01.csv"})
            fs::copy_file(samples / "captures" / name, m_folder.path() / name);
        ASSERT_EQ(start(), 1);
        ASSERT_TRUE(wait_for_picture());
    }
    void command(USHORT id) {
        WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, 0));
    }
    void choose_symbol(const std::string& symbol) {
        m_user.on_next_dialog([symbol](DialogHands& hands) {
            hands.type(IDC_SYMBOLBOX, symbol);
            hands.click(DID_OK);
        });
    }
    std::string track(const char* symbol) {
        return testkit::read_file(m_folder.path() / (std::string(symbol) + ".QTS"));
    }
    // Waits until the user has seen count boxes in all.
    bool boxes_seen(size_t count) {
        return testkit::pump_until([&] { return m_user.boxes().size() >= count; });
    }
};

TEST_F(TrackCommands, TwoTextCapturesAndOneDelimitedImportFromTheMenus) {
    fs::copy_file(samples / "IBM.QTS", m_folder.path() / "IBM.QTS");
    choose_symbol("ibm");
    testkit::SeenFileDialog seen;
    m_user.on_next_file_dialog([&](FileDialogHands& hands) {
        seen = hands.see();
        hands.select_and_open({"qtrack01.txt", "qtrack02.txt"});
    });
    m_user.answer_next(MBID_OK);
    m_user.answer_next(MBID_NO);
    command(IDM_IMPORTTEXT);
    ASSERT_TRUE(boxes_seen(2));
    EXPECT_EQ(seen.title, "Open Quote Track file(s)...");
    EXPECT_EQ(seen.ok_text, "Open");
    EXPECT_TRUE(seen.is_multiple);
    EXPECT_TRUE(seen.has_help);
    EXPECT_EQ(fs::path(seen.folder), m_folder.path()); // the first import offers the working folder
    EXPECT_NE(seen.mask.find("*.TXT"), std::string::npos);
    EXPECT_EQ(m_user.boxes()[0].text, "Total 142 records for IBM.");
    EXPECT_EQ(m_user.boxes()[1].text, "Do you want to see closing chart?");
    EXPECT_EQ(m_user.boxes()[1].buttons(), MB_YESNO);
    EXPECT_EQ(ulShowChart, PICTURE_CLOCK); // No: the clock stays

    choose_symbol("IBM");
    m_user.on_next_file_dialog([&](FileDialogHands& hands) {
        seen = hands.see();
        hands.type_and_open({"quotes01.csv"});
    });
    m_user.answer_next(MBID_OK);
    m_user.answer_next(MBID_YES);
    command(IDM_IMPORTCSV);
    ASSERT_TRUE(boxes_seen(4));
    EXPECT_NE(seen.mask.find("*.CSV"), std::string::npos);
    EXPECT_EQ(m_user.boxes()[2].text, "Total 144 records for IBM.");
    ASSERT_TRUE(testkit::pump_until([] { return ulShowChart == PICTURE_CLOSINGCHART; }));
    EXPECT_STREQ(szSymbolShow, "IBM");
    EXPECT_EQ(lNumOfLines, 144);
    EXPECT_TRUE(wait_for_picture());
    const std::string merged = track("IBM");
    EXPECT_EQ(merged.substr(0, 4), "144\n");
    EXPECT_NE(merged.find("12/15/2026,16:05,150.750000"), std::string::npos);
    EXPECT_EQ(merged.substr(merged.rfind("12/17/2026")).substr(0, 10), "12/17/2026"); // last
}

TEST_F(TrackCommands, ASpecialSymbolIsRefusedForTextImportsOnly) {
    choose_symbol("&DJ");
    command(IDM_IMPORTTEXT);
    ASSERT_TRUE(boxes_seen(1));
    const testkit::SeenBox box = m_user.boxes()[0];
    EXPECT_EQ(box.text, "Does not support special symbol in this version.");
    EXPECT_EQ(box.caption, "Error Message");
    EXPECT_EQ(box.id_window, 222u);
    EXPECT_EQ(box.buttons(), MB_CANCEL);
    EXPECT_EQ(box.icon(), MB_ERROR);
    EXPECT_TRUE(m_user.file_dialogs().empty());

    choose_symbol("&DJ"); // the delimited import goes on to the file dialog; cancelled there
    command(IDM_IMPORTCSV);
    ASSERT_TRUE(testkit::pump_until([&] { return m_user.file_dialogs().size() == 1; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_user.boxes().size(), 1u);
    EXPECT_FALSE(fs::exists(m_folder.path() / "&DJ.QTS"));
}

// A symbol the dialog refuses never reaches the command: Cancel after it leaves the symbol the
// command started with, and the import ends without a word.
TEST_F(TrackCommands, CancelAfterARefusedSymbolKeepsTheCommandsSymbol) {
    m_user.on_next_dialog([](DialogHands& hands) {
        hands.type(IDC_SYMBOLBOX, "&/x");
        hands.click(DID_OK);
        hands.click(DID_CANCEL);
    });
    command(IDM_IMPORTTEXT);
    ASSERT_TRUE(boxes_seen(1));
    ASSERT_TRUE(settle());
    ASSERT_EQ(m_user.boxes().size(), 1u);
    EXPECT_EQ(m_user.boxes()[0].caption, "Open file error");
    EXPECT_STREQ(szSymbolSelected, "LOTS");
    EXPECT_TRUE(m_user.file_dialogs().empty());
}

TEST_F(TrackCommands, ACancelledFileDialogImportsNothing) {
    choose_symbol("IBM");
    command(IDM_IMPORTTEXT); // no file dialog script: the user cancels it
    ASSERT_TRUE(testkit::pump_until([&] { return m_user.file_dialogs().size() == 1; }));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(m_user.boxes().empty());
    EXPECT_FALSE(fs::exists(m_folder.path() / "IBM.QTS"));
}

TEST_F(TrackCommands, TooFewDaysForTheAverageLeaveTheClockRunning) {
    std::string records = "25\n";
    for (int i = 0; i < 25; i++)
        records += quote_lines::record_line(quote_lines::date_of(i), "16:00", 10.0 + i);
    m_folder.write("IBM.QTS", records);
    choose_symbol("IBM");
    command(IDM_SHOWCLOSING);
    ASSERT_TRUE(boxes_seen(1));
    EXPECT_EQ(m_user.boxes()[0].caption, "X Day Average");
    EXPECT_EQ(m_user.boxes()[0].text, "You need moving_avg + 5 more days data to see the chart, "
                                      "or select a shorter moving average.");
    EXPECT_EQ(ulShowChart, PICTURE_CLOCK);
    EXPECT_STREQ(szSymbolShow, ""); // nothing was loaded before, and nothing is now
    EXPECT_EQ(lNumOfLines, 0);
    EXPECT_EQ(pafLast, nullptr);
    EXPECT_EQ(pafXDayAvg, nullptr);
    // The clock timer runs again: the hands move with the next second.
    const DATETIME before = dtPrevious;
    m_clock.advance_ms(1000);
    EXPECT_TRUE(testkit::pump_until([&] { return dtPrevious.seconds != before.seconds; }));
}

TEST_F(TrackCommands, AMissingTrackKeepsTheLoadedOneAndItsName) {
    fs::copy_file(samples / "IBM.QTS", m_folder.path() / "IBM.QTS");
    choose_symbol("IBM");
    command(IDM_SHOWFULL);
    ASSERT_TRUE(testkit::pump_until([] { return ulShowChart == PICTURE_FULLCHART; }));
    const LONG days = lNumOfLines;

    choose_symbol("NONE");
    command(IDM_SHOWCLOSING);
    ASSERT_TRUE(boxes_seen(1));
    EXPECT_EQ(m_user.boxes()[0].text, "ReadPData: Can't find NONE.QTS to open!");
    EXPECT_STREQ(szSymbolShow, "IBM");
    EXPECT_EQ(lNumOfLines, days);
    EXPECT_EQ(ulShowChart, PICTURE_FULLCHART);
}

// Blanks typed around a symbol are no part of it: " csco " imports into CSCO.QTS and is tracked
// once, as CSCO.
TEST_F(TrackCommands, BlanksAroundATypedSymbolAreTakenOff) {
    choose_symbol(" \tcsco  ");
    m_user.on_next_file_dialog(
        [](FileDialogHands& hands) { hands.type_and_open({"quotes01.csv"}); });
    m_user.answer_next(MBID_OK);
    m_user.answer_next(MBID_NO);
    command(IDM_IMPORTCSV);
    ASSERT_TRUE(boxes_seen(2));
    EXPECT_STREQ(szSymbolSelected, "CSCO");
    EXPECT_EQ(m_user.boxes()[0].text, "Total 2 records for CSCO.");
    EXPECT_EQ(track("CSCO").substr(0, 2), "2\n");
    HINI hini = PrfOpenProfile(0, "quotara.ini");
    ASSERT_NE(hini, 0u);
    char keys[256] = {};
    ULONG cb = sizeof keys;
    ASSERT_TRUE(PrfQueryProfileData(hini, "*P Tracked S*", nullptr, keys, &cb));
    PrfCloseProfile(hini);
    EXPECT_EQ(std::string(keys, cb), std::string("CSCO\0\0", 6));
}

// A chart of the wrong symbol: an import whose track is too short for the average, answered
// Yes, keeps the chart on show and its track whole, so that a resize redraws that chart and the
// readout and the printer read that track.
TEST_F(TrackCommands, ATrackTooShortForTheAverageKeepsTheChartOnShowWhole) {
    fs::copy_file(samples / "IBM.QTS", m_folder.path() / "IBM.QTS");
    choose_symbol("IBM");
    command(IDM_SHOWCLOSING);
    ASSERT_TRUE(testkit::pump_until([] { return ulShowChart == PICTURE_CLOSINGCHART; }));
    ASSERT_TRUE(wait_for_picture());
    ASSERT_TRUE(settle());
    const LONG days = lNumOfLines;
    const float first_close = pafLast[0];
    const float* const average = pafXDayAvg;
    ASSERT_NE(average, nullptr);

    choose_symbol("MSFT");
    m_user.on_next_file_dialog(
        [](FileDialogHands& hands) { hands.type_and_open({"quotes01.csv"}); });
    m_user.answer_next(MBID_OK);
    m_user.answer_next(MBID_YES);
    command(IDM_IMPORTCSV);
    ASSERT_TRUE(boxes_seen(3));
    ASSERT_TRUE(settle());
    EXPECT_EQ(m_user.boxes()[2].caption, "X Day Average");
    EXPECT_EQ(ulShowChart, PICTURE_CLOSINGCHART);
    EXPECT_STREQ(szSymbolShow, "IBM");
    EXPECT_EQ(lNumOfLines, days);
    EXPECT_EQ(pafLast[0], first_close);
    EXPECT_EQ(pafXDayAvg, average);
    EXPECT_EQ(lXDayAvgPeriod, 21);

    testkit::Recording recording(Parm.hpsClient);
    testkit::resize_client(Parm.hwndFrame, 500, 380);
    ASSERT_TRUE(testkit::pump_until([&] {
        const auto texts = recording.texts();
        return std::find(texts.begin(), texts.end(), "IBM (21 day moving avg)") != texts.end();
    }));
    ASSERT_TRUE(wait_for_picture());
    ASSERT_TRUE(settle());
    EXPECT_FALSE(quotara_test::draw_flags().fMessage);
    ASSERT_TRUE(testkit::move_pointer(Parm.hwndClient, 250, 200));
    // IBM closes near $150, MSFT's two days above $430.
    EXPECT_TRUE(testkit::pump_until([] {
        const std::string text = ReadoutText();
        const auto at = text.find("Close $");
        return at != std::string::npos && std::stod(text.substr(at + 7)) < 200.0;
    })) << ReadoutText();
}

} // namespace
