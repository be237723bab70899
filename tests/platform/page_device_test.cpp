// Page devices for pictures: the same drawing calls on a PNG, SVG or PDF page, y up from the
// bottom-left corner; text that stays text on SVG and PDF pages; the file written whole, or a
// reason when it cannot be.
#include "cups_private.h"
#include "gpi_test_support.h"
#include "page_reading.h"
#include "pmpage.h"
#include "pmspl.h"
#include "working_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

using namespace gpi_test;
using page_test::pdf_info;
using page_test::pdf_text;
using page_test::Picture;
using page_test::read_png;

namespace {

std::string last_error_text() {
    // The zeroed buffer gives an empty string if the query writes nothing. Call this right after
    // the step that failed, before another device call can change the text.
    char text[256] = {};
    DevQueryLastErrorText(text, sizeof text);
    return text;
}

// Names without a folder are looked up in m_folder after being passed to DevOpenPageDC, so the
// tests rely on the working folder being the current directory.
class PageDeviceTest : public GpiTest {
  protected:
    // Draws a red box in the bottom-left corner and a text, and saves the page.
    static bool draw_and_save(HDC hdc, HPS hps) {
        GpiErase(hps);
        GpiSetColor(hps, CLR_RED);
        const POINTL origin{0, 0};
        // Both corners belong to the box: x 0 to 9 and y 0 to 4 make 10 by 5 pels, which the PNG
        // test checks at its edges.
        const POINTL corner{9, 4};
        GpiMove(hps, &origin);
        GpiBox(hps, DRO_FILL, &corner, 0, 0);
        GpiSetColor(hps, CLR_BLACK);
        const POINTL at{20, 40};
        const char* text = "Closing 12.50";
        GpiCharStringAt(hps, &at, static_cast<LONG>(std::strlen(text)), text);
        // Only the save decides the result; the return values of the drawing calls are not looked
        // at.
        return DevSavePageDC(hdc);
    }
    testkit::WorkingFolder m_folder;
};

TEST_F(PageDeviceTest, EveryFormatHasThePageSizeAndScreenResolution) {
    // The upper-case extension shows that the format is chosen without regard to case.
    for (const char* file : {"chart.png", "chart.SVG", "chart.pdf"}) {
        SCOPED_TRACE(file);
        const HDC hdc = DevOpenPageDC(file, 320, 200);
        ASSERT_NE(hdc, 0u) << last_error_text();
        // The query starts at index 0 and the array reaches the last index used, so the CAPS_
        // constants index it directly.
        LONG caps[CAPS_VERTICAL_FONT_RES + 1] = {};
        ASSERT_TRUE(DevQueryCaps(hdc, 0, CAPS_VERTICAL_FONT_RES + 1, caps));
        EXPECT_EQ(caps[CAPS_WIDTH], 320);
        EXPECT_EQ(caps[CAPS_HEIGHT], 200);
        // 96 pels per inch divided by 0.0254 metres per inch is 3779.5, rounded up to 3780.
        EXPECT_EQ(caps[CAPS_HORIZONTAL_RESOLUTION], 3780) << "96 dpi in pels per metre";
        EXPECT_EQ(caps[CAPS_VERTICAL_RESOLUTION], 3780);
        EXPECT_EQ(caps[CAPS_HORIZONTAL_FONT_RES], 96);
        EXPECT_EQ(caps[CAPS_VERTICAL_FONT_RES], 96);
        EXPECT_EQ(DevCloseDC(hdc), DEV_OK);
        EXPECT_FALSE(m_folder.exists(file)) << "an unsaved page writes nothing";
    }
}

TEST_F(PageDeviceTest, PngPageHasThePelsDrawnYUp) {
    const HDC hdc = DevOpenPageDC("chart.png", 64, 48);
    ASSERT_NE(hdc, 0u) << last_error_text();
    const HPS hps = make_ps(hdc);
    ASSERT_TRUE(draw_and_save(hdc, hps));
    EXPECT_FALSE(DevSavePageDC(hdc)) << "a page is saved once";
    DevCloseDC(hdc);

    const Picture image = read_png(m_folder.path() / "chart.png");
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 48);
    // The box from (0, 0) to (9, 4) is in the bottom rows of the image.
    EXPECT_EQ(image.pixel(0, 47), red);
    // Image rows count down from the top, so row = 47 - y: the top edge of the box at y 4 is row
    // 43. The next two checks look one pel past the right edge (x 10) and one above the top (y 5,
    // row 42).
    EXPECT_EQ(image.pixel(9, 43), red);
    EXPECT_EQ(image.pixel(10, 47), 0xFFFFFFu);
    EXPECT_EQ(image.pixel(0, 42), 0xFFFFFFu);
    EXPECT_EQ(image.pixel(0, 0), 0xFFFFFFu) << "the page is white";
}

TEST_F(PageDeviceTest, SvgAndPdfPagesKeepTextAsText) {
    for (const char* file : {"chart.svg", "chart.pdf"}) {
        SCOPED_TRACE(file);
        const HDC hdc = DevOpenPageDC(file, 400, 300);
        ASSERT_NE(hdc, 0u) << last_error_text();
        ASSERT_TRUE(draw_and_save(hdc, make_ps(hdc))) << last_error_text();
        DevCloseDC(hdc);
    }
    const std::string svg = m_folder.read("chart.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // The angle brackets on both sides require the whole string to be the content of one element,
    // not outlines or separately placed letters.
    EXPECT_NE(svg.find(">Closing 12.50<"), std::string::npos) << "a text element";

    const std::string pdf = (m_folder.path() / "chart.pdf").string();
    const std::string info = pdf_info(pdf);
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    // A point is 1/72 inch, so 400 * 72 / 96 = 300 and 300 * 72 / 96 = 225.
    EXPECT_NE(info.find("Page size:       300 x 225 pts"), std::string::npos)
        << "400 by 300 pels at 96 dpi\n"
        << info;
    const std::string text = pdf_text(pdf);
    EXPECT_NE(text.find("Closing 12.50"), std::string::npos) << text;
}

TEST_F(PageDeviceTest, FailuresGiveAReasonAndLeaveNoFile) {
    struct Case {
        const char* file;
        LONG cx, cy;
        const char* reason;
    };
    // Two names without a supported extension, then a width below the smallest and a height one
    // above the largest. Each reason is a fragment looked for in the error text.
    const Case refused[] = {
        {"chart.jpg", 10, 10, ".png, .svg or .pdf"},
        {"chart", 10, 10, ".png, .svg or .pdf"},
        {"chart.png", 0, 10, "pels wide and high"},
        {"chart.pdf", 10, CX_PAGE_MAX + 1, "pels wide and high"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(DevOpenPageDC(c.file, c.cx, c.cy), 0u);
        EXPECT_NE(last_error_text().find(c.reason), std::string::npos) << last_error_text();
    }

    // This file shares its last name component with a page that cannot be saved below, so a write
    // that dropped the missing folder from the path would overwrite it.
    m_folder.write("chart.png", "the old picture");
    for (const char* file : {"missing/chart.png", "missing/chart.svg", "missing/chart.pdf"}) {
        SCOPED_TRACE(file);
        const HDC hdc = DevOpenPageDC(file, 40, 30);
        // Opening succeeds although the folder does not exist; the missing folder shows only when
        // the page is saved.
        ASSERT_NE(hdc, 0u);
        EXPECT_FALSE(draw_and_save(hdc, make_ps(hdc)));
        EXPECT_NE(last_error_text().find(std::string("Cannot write ") + file), std::string::npos)
            << last_error_text();
        DevCloseDC(hdc);
    }
    // A failed save must not create the folder either.
    EXPECT_FALSE(m_folder.exists("missing"));
    EXPECT_EQ(m_folder.read("chart.png"), "the old picture");
}

TEST_F(PageDeviceTest, WindowFontResolutionIsTheScreens) {
    testkit::Surface surface(8, 8);
    LONG font_res[2] = {};
    // The vertical font resolution follows the horizontal one, so a count of 2 reads both.
    ASSERT_TRUE(DevQueryCaps(surface.hdc(), CAPS_HORIZONTAL_FONT_RES, 2, font_res));
    EXPECT_EQ(font_res[0], 96) << "the offscreen screen's logical resolution";
    EXPECT_EQ(font_res[1], 96);
}

} // namespace
