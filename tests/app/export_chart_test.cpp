// File, "Export chart...": the picture on show saved through the standard save dialog as a
// PNG, SVG or PDF file at the client's size, drawn as quotara-track chart draws it; a file the
// export cannot write says why in a box and leaves nothing.
#include "draw_inputs.h"
#include "file_bytes.h"
#include "file_dialog_hands.h"
#include "held_mutex.h"
#include "main_window.h"
#include "pmwin.h"
#include "res_ids.h"
#include "running_program.h"
#include "svg_reading.h"
#include "tool_process.h"
#include "track_data.h"
#include "track_load_symbol.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using quotara_test::RunningProgram;
using svg_test::svg_texts;
using testkit::read_file;

class ExportChart : public RunningProgram {
  protected:
    void SetUp() override {
        ASSERT_EQ(start(), 1);
        ASSERT_TRUE(wait_for_picture());
        m_folder.write("IBM.QTS",
                       read_file(std::filesystem::path(QUOTARA_TEST_DATA) / "quotes" / "IBM.QTS"));
        {
            const testkit::HeldMutex track(hmtxsemTrackData);
            ASSERT_EQ(LoadTrack(Parm.hwndFrame, "IBM"), 1);
        }
        SetShowChart(&Parm, PICTURE_FULLCHART);
        RedrawPicture(&Parm);
        ASSERT_TRUE(testkit::pump_until([] { return Parm.lDrawKind == 1; }));
    }
    // Chooses the item and types name into its save dialog.
    testkit::SeenFileDialog export_as(const std::string& name) {
        testkit::SeenFileDialog seen;
        m_user.on_next_file_dialog([&](testkit::FileDialogHands& hands) {
            seen = hands.see();
            hands.type_and_open({name});
        });
        EXPECT_TRUE(testkit::choose_menu_item(Parm.hwndFrame, IDM_EXPORT));
        EXPECT_TRUE(
            testkit::pump_until([&] { return m_user.file_dialogs().size() == m_dialogs + 1; }));
        ++m_dialogs;
        return seen;
    }
    std::size_t m_dialogs = 0;
};

TEST_F(ExportChart, SavesThePictureOnShowAtTheClientsSizeAsTheToolDrawsIt) {
    const auto seen = export_as("window.svg");
    EXPECT_EQ(seen.title, "Export chart");
    EXPECT_EQ(seen.file, "IBM.png"); // offered: the symbol on show
    EXPECT_EQ(seen.folder, m_folder.path().string());
    ASSERT_TRUE(testkit::pump_until([&] { return m_folder.exists("window.svg"); }));
    EXPECT_TRUE(m_user.boxes().empty());

    // The same chart from the tool at the window's size: the same labels in the same order
    // (the text's scale follows the font of each, the window's being set up on the screen).
    const std::string size = std::to_string(wi.cxClient) + "x" + std::to_string(wi.cyClient);
    const auto run =
        tool_test::run_tool({"chart", "--full", "--size", size, "--out", "tool.svg", "IBM"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(svg_texts(m_folder.read("window.svg")), svg_texts(m_folder.read("tool.svg")));
    EXPECT_GT(svg_texts(m_folder.read("window.svg")).size(), 5u);

    for (const char* name : {"window.png", "window.pdf"}) {
        export_as(name);
        ASSERT_TRUE(testkit::pump_until([&] { return m_folder.exists(name); })) << name;
    }
    // A PNG's header holds its width and height, big-endian, at bytes 16 and 20.
    const std::string png = m_folder.read("window.png");
    ASSERT_GT(png.size(), 24u);
    const auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) |
               (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) |
               static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), static_cast<unsigned>(wi.cxClient));
    EXPECT_EQ(be32(20), static_cast<unsigned>(wi.cyClient));
    EXPECT_EQ(m_folder.read("window.pdf").rfind("%PDF", 0), 0u);
}

TEST_F(ExportChart, AFileThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    export_as("chart.gif");
    ASSERT_TRUE(testkit::pump_until([&] { return m_user.boxes().size() == 1; }));
    const auto box = m_user.boxes()[0];
    EXPECT_EQ(box.text,
              "The chart was not exported.\nA picture file name ends with .png, .svg or .pdf.");
    EXPECT_EQ(box.caption, "Quotara");
    EXPECT_EQ(box.icon(), MB_WARNING);
    EXPECT_FALSE(m_folder.exists("chart.gif"));
}

} // namespace
