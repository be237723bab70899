// Printing from the running program on a private scheduler: the shown picture goes out as one
// PDF page on the default queue, the print item and the information window follow the job, a
// stop at quit drops the page and what waits, a failed job says why, and without a default
// destination printing is not offered.
#include "cups_private.h"
#include "draw_inputs.h"
#include "file_bytes.h"
#include "held_mutex.h"
#include "main_window.h"
#include "page_reading.h"
#include "pmwin.h"
#include "res_ids.h"
#include "resources.h"
#include "running_program.h"
#include "track_data.h"
#include "track_load_symbol.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using quotara_test::RunningProgram;
using testkit::read_file;

// CUPS names reach 127 characters; a cut name would match another queue or none.
const std::string long_queue = "Quotara_" + std::string(119, 'L');
const std::string other_queue = "Quotara_Second";

class Printing : public RunningProgram {
  protected:
    void SetUp() override { cups_test::start_for_test(m_cups, long_queue); }
    void start_program() {
        ASSERT_EQ(start(), 1);
        ASSERT_TRUE(wait_for_picture());
        ASSERT_TRUE(wait_for_print_items());
    }
    // Loads the sample track as the chart commands do and chooses the picture.
    void choose_chart(ULONG picture) {
        m_folder.write("IBM.QTS",
                       read_file(std::filesystem::path(QUOTARA_TEST_DATA) / "quotes" / "IBM.QTS"));
        {
            const testkit::HeldMutex track(hmtxsemTrackData);
            ASSERT_EQ(LoadTrack(Parm.hwndFrame, "IBM"), 1);
        }
        SetShowChart(&Parm, picture);
        RedrawPicture(&Parm);
        ASSERT_TRUE(testkit::pump_until([] { return Parm.lDrawKind == 1; }));
    }
    static testkit::MenuItemState print_item() {
        return testkit::menu_item(Parm.hwndFrame, IDM_PRINT);
    }
    static void press_ctrl_p() { testkit::press_key(Parm.hwndFrame, 'p', AF_CONTROL, false); }
    // Waits until the queue has had `jobs` jobs and they are done.
    bool wait_for_jobs(const std::string& queue, int jobs) {
        return testkit::pump_until([&] { return m_cups->job_count(queue) >= jobs; }, 20000) &&
               m_cups->wait_until_idle(queue);
    }
    // Lets the messages posted so far be handled: a command behind them comes back.
    void handle_what_is_posted() {
        const ULONG before = flVectorOnly;
        WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(IDM_VECTORONLY), 0);
        ASSERT_TRUE(testkit::pump_until([&] { return flVectorOnly != before; }));
    }
    std::string pdf_info(const std::string& queue) const {
        return page_test::pdf_info(m_cups->output_of(queue));
    }
    std::string pdf_text(const std::string& queue) const {
        return page_test::pdf_text(m_cups->output_of(queue));
    }

    std::unique_ptr<cups_test::PrivateCups> m_cups;
};

TEST_F(Printing, ChartChosenJustBeforeCtrlPIsPrintedWholeOnOnePage) {
    ASSERT_TRUE(m_cups->set_default(long_queue));
    start_program();
    EXPECT_FALSE(print_item().disabled);
    // The request names the chart itself: the clock's bounds of the window do not decide.
    choose_chart(PICTURE_FULLCHART);
    press_ctrl_p();
    ASSERT_TRUE(wait_for_jobs(long_queue, 1));
    ASSERT_TRUE(testkit::pump_until([] { return !Parm.fPrinting; }));
    EXPECT_EQ(m_cups->job_count(long_queue), 1);
    const std::string info = pdf_info(long_queue);
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("595 x 842 pts (A4)"), std::string::npos) << info;
    const std::string text = pdf_text(long_queue);
    for (const char* expected : {"IBM (21 day moving avg)", "01/03/1994", "02/01/1994", "$58.00",
                                 "1029000", "Charted by Quotara"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    EXPECT_TRUE(m_user.boxes().empty());
}

TEST_F(Printing, FilePrintChartPrintsTheClock) {
    ASSERT_TRUE(m_cups->set_default(long_queue));
    start_program();
    ASSERT_TRUE(testkit::choose_menu_item(Parm.hwndFrame, IDM_PRINT));
    ASSERT_TRUE(wait_for_jobs(long_queue, 1));
    const std::string text = pdf_text(long_queue);
    EXPECT_NE(text.find("Charted by Quotara"), std::string::npos) << text;
    EXPECT_NE(pdf_info(long_queue).find("Pages:           1\n"), std::string::npos);
}

TEST_F(Printing, InformationWindowAndPrintItemFollowTheJob) {
    ASSERT_TRUE(m_cups->set_default(long_queue));
    start_program();
    choose_chart(PICTURE_CLOSINGCHART);
    ASSERT_TRUE(wait_for_picture());
    // While the main thread holds the track, the page waits for it: the job stays open.
    testkit::HeldMutex track(hmtxsemTrackData);
    press_ctrl_p();
    ASSERT_TRUE(testkit::pump_until([] { return Parm.fPrinting == 1; }));
    EXPECT_NE(Parm.hpsPrint, 0u);
    EXPECT_TRUE(print_item().disabled);
    ASSERT_TRUE(testkit::open_pulldown(Parm.hwndFrame, IDM_FILE));
    EXPECT_TRUE(print_item().disabled);
    EXPECT_TRUE(WinIsWindowVisible(Parm.hwndInfo));
    for (auto [cx, cy] : {std::pair{0, 0}, std::pair{460, 320}}) {
        if (cx)
            testkit::resize_client(Parm.hwndFrame, cx, cy);
        ASSERT_TRUE(testkit::pump_until([&] {
            SWP info, client;
            WinQueryWindowPos(Parm.hwndInfo, &info);
            WinQueryWindowPos(Parm.hwndClient, &client);
            return (!cx || client.cx == cx) && info.x + info.cx == client.cx &&
                   info.y + info.cy == client.cy;
        })) << cx;
    }
    EXPECT_EQ(m_cups->job_count(long_queue), 0); // nothing is sent before the page is done

    track.release();
    ASSERT_TRUE(testkit::pump_until([] { return Parm.fPrinting == 0; }));
    EXPECT_EQ(Parm.hpsPrint, 0u);
    EXPECT_FALSE(WinIsWindowVisible(Parm.hwndInfo));
    EXPECT_FALSE(print_item().disabled);
    ASSERT_TRUE(wait_for_jobs(long_queue, 1));
    EXPECT_NE(pdf_text(long_queue).find("IBM (21 day moving avg)"), std::string::npos);
    EXPECT_TRUE(m_user.boxes().empty());
}

TEST_F(Printing, QuitDuringAJobDropsThePageAndTheWaitingRequests) {
    ASSERT_TRUE(m_cups->set_default(long_queue));
    start_program();
    choose_chart(PICTURE_CLOSINGCHART);
    ASSERT_TRUE(wait_for_picture());
    testkit::HeldMutex track(hmtxsemTrackData);
    for (int i = 0; i < 3; ++i)
        WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(IDM_PRINT), 0);
    ASSERT_TRUE(testkit::pump_until([] { return Parm.fPrinting == 1; }));
    WinPostMsg(Parm.hwndFrame, WM_QUIT, 0, 0);
    MainLoop(); // stops the page being drawn
    track.release();
    EndProgram(); // waits for the print thread
    m_is_started = false;
    ASSERT_TRUE(m_cups->wait_until_idle(long_queue));
    EXPECT_EQ(m_cups->job_count(long_queue), 0);
    EXPECT_FALSE(std::filesystem::exists(m_cups->output_of(long_queue)));
    EXPECT_TRUE(m_user.boxes().empty());
}

// A scheduler that stops answering while the printer is being opened (a frozen one) holds
// the program's end for no more than 2 s.
TEST_F(Printing, QuitWaitsNoMoreThanTwoSecondsForASilentScheduler) {
    ASSERT_TRUE(m_cups->set_default(long_queue));
    start_program();
    ASSERT_FALSE(print_item().disabled);
    const std::string silent_path = (m_folder.path() / "silent.sock").string();
    cups_test::SilentServer silent(silent_path);
    ASSERT_TRUE(silent.is_listening());
    const std::string cups_server = std::getenv("CUPS_SERVER");
    setenv("CUPS_SERVER", silent_path.c_str(), 1); // every later connection goes there
    press_ctrl_p();
    handle_what_is_posted();
    EXPECT_TRUE(silent.has_caller_within(5000)); // the print thread asks for the page
    WinPostMsg(Parm.hwndFrame, WM_QUIT, 0, 0);
    MainLoop();
    const auto start = std::chrono::steady_clock::now();
    EndProgram();
    const auto took = std::chrono::steady_clock::now() - start;
    m_is_started = false;
    setenv("CUPS_SERVER", cups_server.c_str(), 1);
    EXPECT_LT(took, std::chrono::seconds(2))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    EXPECT_EQ(m_cups->job_count(long_queue), 0);
    EXPECT_TRUE(m_user.boxes().empty());
}

TEST_F(Printing, AJobThatFailsSaysWhy) {
    ASSERT_TRUE(m_cups->set_default(long_queue));
    start_program();
    EXPECT_FALSE(print_item().disabled);
    ASSERT_TRUE(m_cups->run("lpadmin -x '" + long_queue + "'")); // gone since the menu was set
    press_ctrl_p();
    ASSERT_TRUE(testkit::pump_until([&] { return m_user.boxes().size() == 1; }));
    const auto box = m_user.boxes()[0];
    EXPECT_TRUE(box.text.starts_with("The chart was not printed.\n")) << box.text;
    EXPECT_GT(box.text.size(), std::string("The chart was not printed.\n").size());
    EXPECT_EQ(box.caption, "Quotara");
    EXPECT_EQ(box.icon(), MB_WARNING);
    EXPECT_EQ(box.buttons(), MB_OK);
    // The end of the job set the item up again: there is no default queue now.
    EXPECT_TRUE(testkit::pump_until([] { return print_item().disabled; }));
    EXPECT_FALSE(WinIsWindowVisible(Parm.hwndInfo));
}

TEST_F(Printing, PrintingIsOfferedOnlyWithADefaultQueueThatHasADriver) {
    ASSERT_TRUE(m_cups->add_raw_queue("Quotara_Raw"));
    ASSERT_TRUE(m_cups->add_pdf_queue(other_queue));
    start_program(); // no default destination
    EXPECT_TRUE(print_item().disabled);
    // The keys say why nothing prints; the item stays disabled.
    press_ctrl_p();
    testkit::press_key(Parm.hwndFrame, 'P', AF_CONTROL | AF_SHIFT, false);
    handle_what_is_posted();
    EXPECT_FALSE(Parm.fPrinting);
    ASSERT_EQ(m_user.boxes().size(), 2u);
    EXPECT_EQ(m_user.boxes()[0].text, "There is no default printer queue with a printer driver.");
    EXPECT_TRUE(print_item().disabled);
    m_user.clear();

    ASSERT_TRUE(m_cups->set_default("Quotara_Raw"));
    ASSERT_TRUE(testkit::open_pulldown(Parm.hwndFrame, IDM_FILE));
    EXPECT_TRUE(print_item().disabled); // a raw queue has no driver

    // The default is looked up afresh each time the menu opens.
    ASSERT_TRUE(m_cups->set_default(long_queue));
    ASSERT_TRUE(testkit::open_pulldown(Parm.hwndFrame, IDM_OPTIONS));
    EXPECT_FALSE(print_item().disabled);
    EXPECT_EQ(std::string(Parm.szQueueName), long_queue);
    ASSERT_TRUE(m_cups->set_default(other_queue));
    ASSERT_TRUE(testkit::open_pulldown(Parm.hwndFrame, IDM_FILE));
    EXPECT_EQ(std::string(Parm.szQueueName), other_queue);
    press_ctrl_p();
    ASSERT_TRUE(wait_for_jobs(other_queue, 1));
    EXPECT_EQ(m_cups->job_count(long_queue), 0);
    EXPECT_TRUE(m_user.boxes().empty());
}

TEST_F(Printing, CtrlPFindsAQueueThatCameSinceTheMenuWasSetUp) {
    start_program(); // no default destination yet
    EXPECT_TRUE(print_item().disabled);
    ASSERT_TRUE(m_cups->set_default(long_queue));
    press_ctrl_p();
    ASSERT_TRUE(wait_for_jobs(long_queue, 1));
    EXPECT_TRUE(m_user.boxes().empty());
}

} // namespace
