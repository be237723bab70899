// The queued printer on a private scheduler, driven as the print thread drives it: open the
// queue, read the page from the device's capabilities, draw a page, send it as one job, and
// check the PDF that comes out; an aborted document sends nothing; failures give reasons.
#include "cups_private.h"
#include "file_bytes.h"
#include "gpi_test_support.h"
#include "page_reading.h"
#include "pmspl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace gpi_test;

namespace {

const std::string queue = "Quotara_Office_Laser_Second_Floor";

std::string last_error_text() {
    char text[256] = {};
    DevQueryLastErrorText(text, sizeof text);
    return text;
}

struct Raster {
    int width = 0;
    int height = 0;
    std::string gray; // one byte a pel, rows top down
};

// The first page of a PDF in grey at the given resolution (pdftoppm).
Raster rasterize(const std::filesystem::path& pdf, int dpi) {
    const auto prefix = pdf.parent_path() / "raster";
    cups_test::command_output("pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " '" +
                              pdf.string() + "' '" + prefix.string() + "'");
    std::istringstream in(testkit::read_file(prefix.string() + ".pgm"));
    Raster raster;
    std::string magic;
    int max = 0;
    in >> magic >> raster.width >> raster.height >> max;
    in.get();
    if (magic != "P5" || max != 255)
        return {};
    raster.gray.resize(static_cast<std::size_t>(raster.width) * raster.height);
    in.read(raster.gray.data(), static_cast<std::streamsize>(raster.gray.size()));
    return raster;
}

// The lengths of the runs of dark pels down one column, top first.
std::vector<int> dark_runs_in_column(const Raster& raster, int x) {
    std::vector<int> runs;
    int run = 0;
    for (int y = 0; y < raster.height; ++y) {
        const auto pel =
            static_cast<unsigned char>(raster.gray[static_cast<std::size_t>(y) * raster.width + x]);
        if (pel < 128) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run > 0)
        runs.push_back(run);
    return runs;
}

class QueuedPrinterTest : public GpiTest {
  protected:
    void SetUp() override {
        GpiTest::SetUp();
        if (!cups_test::start_for_test(m_cups, queue))
            return;
        ASSERT_TRUE(m_cups->set_default(queue));
    }
    void TearDown() override {
        for (HDC hdc : m_dcs)
            DevCloseDC(hdc);
        GpiTest::TearDown();
    }

    // As the program opens it: the driver text up to its first dot, the standard data type.
    HDC open_printer(const std::string& name, const char* driver = "Generic PDF Printer") {
        const DEVOPENSTRUC dop{name.c_str(), driver, nullptr, "PM_Q_STD", "Graphic"};
        const HDC hdc = DevOpenDC(WinInitialize(0), OD_QUEUED, "*", 5, &dop, 0);
        if (hdc)
            m_dcs.push_back(hdc);
        return hdc;
    }
    // A page surface in tenths of a millimetre, sized from the capabilities.
    HPS page_ps(HDC hdc, SIZEL* page) {
        LONG caps[CAPS_VERTICAL_FONT_RES + 1] = {};
        EXPECT_TRUE(DevQueryCaps(hdc, 0, CAPS_VERTICAL_FONT_RES + 1, caps));
        EXPECT_GT(caps[CAPS_HORIZONTAL_RESOLUTION], 0);
        EXPECT_GT(caps[CAPS_VERTICAL_RESOLUTION], 0);
        page->cx = caps[CAPS_WIDTH] * 10000 / caps[CAPS_HORIZONTAL_RESOLUTION];
        page->cy = caps[CAPS_HEIGHT] * 10000 / caps[CAPS_VERTICAL_RESOLUTION];
        const HPS hps = GpiCreatePS(WinInitialize(0), hdc, page,
                                    PU_LOMETRIC | GPIF_DEFAULT | GPIT_NORMAL | GPIA_ASSOC);
        EXPECT_NE(hps, 0u);
        return hps;
    }
    static LONG escape(HDC hdc, LONG code, const char* in = nullptr) {
        return DevEscape(hdc, code, in ? static_cast<LONG>(std::strlen(in)) : 0,
                         reinterpret_cast<const BYTE*>(in), nullptr, nullptr);
    }
    static void text_at(HPS hps, POINTL at, const char* text) {
        EXPECT_EQ(GpiCharStringAt(hps, &at, static_cast<LONG>(std::strlen(text)), text), GPI_OK);
    }

    std::unique_ptr<cups_test::PrivateCups> m_cups;
    std::vector<HDC> m_dcs;
};

TEST_F(QueuedPrinterTest, PageIsTheDefaultMediaImageableAreaAtTheDefaultResolution) {
    const HDC hdc = open_printer(queue);
    ASSERT_NE(hdc, 0u) << last_error_text();
    LONG caps[CAPS_VERTICAL_FONT_RES + 1] = {};
    ASSERT_TRUE(DevQueryCaps(hdc, 0, CAPS_VERTICAL_FONT_RES + 1, caps));
    const double dpi = caps[CAPS_HORIZONTAL_FONT_RES];
    EXPECT_GT(dpi, 0);
    EXPECT_NEAR(caps[CAPS_HORIZONTAL_RESOLUTION], dpi / 0.0254, 1.0);
    EXPECT_EQ(caps[CAPS_VERTICAL_FONT_RES], caps[CAPS_HORIZONTAL_FONT_RES]);
    // A4 less the driver's margins (18 pt at the sides, 36 pt at top and bottom).
    EXPECT_NEAR(caps[CAPS_WIDTH], (595 - 36) / 72.0 * dpi, 2.0);
    EXPECT_NEAR(caps[CAPS_HEIGHT], (842 - 72) / 72.0 * dpi, 2.0);
}

TEST_F(QueuedPrinterTest, DocumentGoesOutAsOnePdfJobNamedAfterTheDocument) {
    const HDC hdc = open_printer(queue);
    ASSERT_NE(hdc, 0u) << last_error_text();
    SIZEL page{};
    const HPS hps = page_ps(hdc, &page);
    ASSERT_EQ(escape(hdc, DEVESC_STARTDOC, "Quotara"), DEV_OK);
    ASSERT_TRUE(GpiErase(hps));
    text_at(hps, {0, 0}, "Quotara banner");
    text_at(hps, {page.cx / 3, page.cy / 2}, "Closing 12.50");
    const POINTL from{100, page.cy / 4};
    const POINTL to{page.cx - 100, page.cy / 4};
    GpiMove(hps, &from);
    GpiLine(hps, &to);
    GpiSetLineType(hps, LINETYPE_DOT);
    const POINTL dots_from{100, page.cy * 3 / 4};
    const POINTL dots_to{page.cx - 100, page.cy * 3 / 4};
    GpiMove(hps, &dots_from);
    GpiLine(hps, &dots_to);
    ASSERT_EQ(escape(hdc, DEVESC_NEWFRAME), DEV_OK);
    LONG job_id = 0;
    LONG out_count = sizeof job_id;
    ASSERT_EQ(
        DevEscape(hdc, DEVESC_ENDDOC, 0, nullptr, &out_count, reinterpret_cast<BYTE*>(&job_id)),
        DEV_OK)
        << last_error_text();
    EXPECT_EQ(out_count, static_cast<LONG>(sizeof job_id));
    EXPECT_GT(job_id, 0);
    EXPECT_TRUE(GpiAssociate(hps, 0));
    EXPECT_TRUE(GpiDestroyPS(hps));

    ASSERT_TRUE(m_cups->wait_until_idle(queue));
    EXPECT_EQ(m_cups->job_count(queue), 1);
    const auto out = m_cups->output_of(queue);
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_NE(testkit::read_file(out).find("JOB NAME = \"Quotara\""), std::string::npos)
        << "the driver names the job as it was sent";
    const std::string info = page_test::pdf_info(out);
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("595 x 842 pts (A4)"), std::string::npos) << info;
    const std::string text = page_test::pdf_text(out);
    EXPECT_NE(text.find("Quotara banner"), std::string::npos) << text;
    EXPECT_NE(text.find("Closing 12.50"), std::string::npos) << text;
    // The page's origin is the bottom-left corner of the imageable area: A4 less 18 pt at the
    // left and 36 pt at the bottom, so the banner's baseline lies 806 pt from the top.
    const std::string boxes = cups_test::command_output("pdftotext -bbox '" + out.string() + "' -");
    float x_min = 0, y_min = 0, x_max = 0, y_max = 0;
    const auto word = boxes.find(">Quotara</word>");
    ASSERT_NE(word, std::string::npos) << boxes;
    const auto start = boxes.rfind("<word", word);
    ASSERT_EQ(std::sscanf(boxes.c_str() + start,
                          "<word xMin=\"%f\" yMin=\"%f\" xMax=\"%f\" yMax=\"%f\"", &x_min, &y_min,
                          &x_max, &y_max),
              4)
        << boxes.substr(start, 120);
    EXPECT_NEAR(x_min, 18.0, 1.5);
    EXPECT_LT(y_min, 806.0);
    EXPECT_GT(y_max, 806.0);
    EXPECT_LT(y_max, 806.0 + 5.0);

    // On paper at 600 dpi a line is no hairline: about 0.2 mm, 4 to 5 pels, and the dots of
    // a dotted line are as wide.
    const Raster raster = rasterize(out, 600);
    ASSERT_GT(raster.width, 0);
    // Columns a dot and a gap wide: one of them crosses a dot.
    std::vector<int> runs;
    for (int x = raster.width / 2; x < raster.width / 2 + 20 && runs.size() < 2; ++x)
        runs = dark_runs_in_column(raster, x);
    ASSERT_EQ(runs.size(), 2u) << "the dotted line and the solid line";
    EXPECT_GE(runs[0], 4) << "the dotted line";
    EXPECT_GE(runs[1], 4) << "the solid line";
}

TEST_F(QueuedPrinterTest, AbortedDocumentSendsNothing) {
    const HDC hdc = open_printer(queue);
    ASSERT_NE(hdc, 0u) << last_error_text();
    SIZEL page{};
    const HPS hps = page_ps(hdc, &page);
    ASSERT_EQ(escape(hdc, DEVESC_STARTDOC, "Quotara"), DEV_OK);
    text_at(hps, {0, 0}, "never printed");
    EXPECT_EQ(escape(hdc, DEVESC_ABORTDOC), DEV_OK);
    EXPECT_EQ(escape(hdc, DEVESC_ENDDOC), DEV_ERROR) << "the document is gone";
    // A document still open when the device is closed is dropped too.
    ASSERT_EQ(escape(hdc, DEVESC_STARTDOC, "Quotara"), DEV_OK);
    text_at(hps, {0, 0}, "never printed either");
    GpiDestroyPS(hps);
    EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
    m_dcs.clear();

    ASSERT_TRUE(m_cups->wait_until_idle(queue));
    EXPECT_EQ(m_cups->job_count(queue), 0);
    EXPECT_FALSE(std::filesystem::exists(m_cups->output_of(queue)));
}

TEST_F(QueuedPrinterTest, FailuresGiveAReason) {
    ASSERT_TRUE(m_cups->add_raw_queue("Label_Raw"));
    struct Case {
        std::string queue;
        const char* driver;
        const char* reason;
    };
    const Case cases[] = {
        {"No_Such_Queue", "Generic PDF Printer", "does not exist"},
        {"Label_Raw", "", "has no printer driver"},
        {queue, "PRNDRV", "uses the driver Generic PDF Printer"},
        {std::string(128, 'Q'), "Generic PDF Printer", "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue);
        EXPECT_EQ(open_printer(c.queue, c.driver), 0u);
        EXPECT_NE(last_error_text().find(c.reason), std::string::npos) << last_error_text();
    }

    // A queue that stops taking jobs while the page is drawn: the end of the document fails.
    const HDC hdc = open_printer(queue);
    ASSERT_NE(hdc, 0u) << last_error_text();
    SIZEL page{};
    const HPS hps = page_ps(hdc, &page);
    ASSERT_EQ(escape(hdc, DEVESC_STARTDOC, "Quotara"), DEV_OK);
    text_at(hps, {0, 0}, "refused");
    ASSERT_TRUE(m_cups->run("cupsreject " + queue));
    EXPECT_EQ(escape(hdc, DEVESC_NEWFRAME), DEV_OK);
    EXPECT_EQ(escape(hdc, DEVESC_ENDDOC), DEV_ERROR);
    EXPECT_NE(last_error_text().find("not accepting"), std::string::npos) << last_error_text();
    GpiDestroyPS(hps);
    EXPECT_FALSE(std::filesystem::exists(m_cups->output_of(queue)));
}

// Opening a printer on a scheduler that takes the connection and never answers fails in
// bounded time with a reason, instead of holding the print thread.
TEST_F(GpiTest, PrinterOnASilentSchedulerFailsWithAReason) {
    const std::string folder = "/tmp/quotara-silent-print-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    cups_test::SilentServer silent(folder + "/silent.sock");
    ASSERT_TRUE(silent.is_listening());
    setenv("CUPS_SERVER", (folder + "/silent.sock").c_str(), 1);
    setenv("CUPS_SERVERROOT", folder.c_str(), 1);
    const DEVOPENSTRUC dop{queue.c_str(), "Generic PDF Printer", nullptr, "PM_Q_STD", "Graphic"};
    EXPECT_EQ(DevOpenDC(WinInitialize(0), OD_QUEUED, "*", 5, &dop, 0), 0u);
    EXPECT_NE(last_error_text().find("does not answer"), std::string::npos) << last_error_text();
    unsetenv("CUPS_SERVER");
    unsetenv("CUPS_SERVERROOT");
    std::filesystem::remove_all(folder);
}

// At the program's end a printer being opened on a silent scheduler gives up at once.
TEST_F(GpiTest, AStopOfSpoolingEndsAWaitInProgress) {
    const std::string folder = "/tmp/quotara-stopped-print-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    cups_test::SilentServer silent(folder + "/silent.sock");
    ASSERT_TRUE(silent.is_listening());
    setenv("CUPS_SERVER", (folder + "/silent.sock").c_str(), 1);
    setenv("CUPS_SERVERROOT", folder.c_str(), 1);
    HDC opened = 1;
    std::string reason;
    std::thread printing([&] {
        const DEVOPENSTRUC dop{queue.c_str(), "Generic PDF Printer", nullptr, "PM_Q_STD",
                               "Graphic"};
        opened = DevOpenDC(WinInitialize(0), OD_QUEUED, "*", 5, &dop, 0);
        reason = last_error_text();
    });
    ASSERT_TRUE(silent.has_caller_within(5000));
    const auto start = std::chrono::steady_clock::now();
    DevStopSpooling(TRUE);
    printing.join();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(opened, 0u);
    EXPECT_NE(reason.find("Spooling was stopped"), std::string::npos) << reason;
    EXPECT_LT(took, std::chrono::seconds(1));
    DevStopSpooling(FALSE);
    unsetenv("CUPS_SERVER");
    unsetenv("CUPS_SERVERROOT");
    std::filesystem::remove_all(folder);
}

} // namespace
