// Every dialog and message box of the program as it shows at the real font: no static text,
// button text, slider scale text or title is cut off. The test program runs a second time at
// QT_SCALE_FACTOR=2, where fonts and dialog units grow together.
#include "controls.h"
#include "dialogs.h"
#include "pmwin.h"
#include "res_ids.h"
#include "running_program.h"

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using quotara_test::RunningProgram;
using testkit::DialogHands;

std::string lines(const std::vector<std::string>& found) {
    std::string text;
    for (const std::string& line : found)
        text += line + "\n";
    return text;
}

class DialogLayout : public RunningProgram {
  protected:
    void SetUp() override {
        m_folder.write("quotara.ini", "[Quotara]\nQUOTARA_SHOW_LOGO = hex:00000000\n");
        ASSERT_EQ(start(), 1);
        ASSERT_TRUE(wait_for_picture());
    }
    // Opens the command's dialog, sees it and closes it with Cancel (or OK where there is no
    // Cancel).
    testkit::SeenDialog seen_through(USHORT command) {
        testkit::SeenDialog seen;
        const std::size_t before = m_user.dialogs().size();
        m_user.on_next_dialog([&](DialogHands& hands) {
            seen = hands.see();
            if (!hands.click(DID_CANCEL))
                hands.click(DID_OK);
        });
        WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(command), MPFROM2SHORT(CMDSRC_MENU, 0));
        EXPECT_TRUE(testkit::pump_until([&] { return m_user.dialogs().size() > before; }));
        settle();
        return seen;
    }
};

TEST_F(DialogLayout, EveryDialogShowsItsTextsWhole) {
    const struct {
        USHORT command;
        const char* title;
    } dialogs[] = {
        {IDM_PRODINFO, "Product Information"},
        {IDM_SHOWCLOSING, "Select Symbol"},
        {IDM_ADDDL, "Set Download"},
        {IDM_PRODIGYPATH, "Set Prodigy Path"},
        {IDM_TESTDL, "Demostration downloading"},
        {IDM_HWOTHERS, "Hardware speed"},
    };
    for (const auto& dialog : dialogs) {
        const testkit::SeenDialog seen = seen_through(dialog.command);
        EXPECT_EQ(seen.title, dialog.title);
        EXPECT_TRUE(seen.cut_texts.empty()) << dialog.title << ":\n" << lines(seen.cut_texts);
    }
}

// The file dialog's detail columns (name, size, type, date) are as wide as what they show.
TEST_F(DialogLayout, TheFileDialogsColumnsShowTheirTextsWhole) {
    const fs::path captures =
        fs::path(QUOTARA_TEST_DATA).parent_path().parent_path() / "data" / "samples" / "captures";
    fs::copy_file(captures / "qtrack01.txt", m_folder.path() / "qtrack01.txt");
    m_user.on_next_dialog([](DialogHands& hands) {
        hands.type(IDC_SYMBOLBOX, "IBM");
        hands.click(DID_OK);
    });
    std::vector<std::string> cut = {"no file dialog"};
    m_user.on_next_file_dialog([&](testkit::FileDialogHands& hands) {
        cut = hands.columns_cut_off();
        hands.cancel();
    });
    WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(IDM_IMPORTTEXT), 0);
    ASSERT_TRUE(testkit::pump_until([&] { return m_user.file_dialogs().size() == 1; }));
    settle();
    EXPECT_TRUE(cut.empty()) << lines(cut);
}

TEST_F(DialogLayout, MessageBoxesShowTheirTextsWhole) {
    // No symbol is tracked yet: the removal dialog says so in a box of its own.
    seen_through(IDM_REMOVESYMBOL);
    // A symbol that cannot name a track file is refused in a box.
    m_user.on_next_dialog([](DialogHands& hands) {
        hands.type(IDC_SYMBOLBOX, "a/b");
        hands.click(DID_OK);
        hands.click(DID_CANCEL);
    });
    WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(IDM_SHOWCLOSING), 0);
    ASSERT_TRUE(testkit::pump_until([&] { return m_user.boxes().size() >= 2; }));
    settle();
    const auto boxes = m_user.boxes();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "RemoveSymbolDlg");
    EXPECT_EQ(boxes[1].caption, "Open file error");
    for (const testkit::SeenBox& box : boxes)
        EXPECT_TRUE(box.cut_texts.empty()) << box.caption << ":\n" << lines(box.cut_texts);
}

} // namespace
