// The chart font through the running program: the Font command's dialog and what it offers,
// the choice stored in the profile and read back at the next start, Cancel, a font without a
// character box of its own, and damaged or unwritable profile entries.
#include "dialogs.h"
#include "draw_inputs.h"
#include "font_choice.h"
#include "main_window.h"
#include "profiles.h"
#include "res_ids.h"
#include "resolution_pin.h"
#include "running_program.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using quotara_test::RunningProgram;
using testkit::FontDialogHands;

constexpr PCSZ APP = "*P Last S*";
constexpr FIXED FX_12PT_96DPI = 1048512; // (786432 / 72) x 96

// The bytes stored under a key of the chart font's application; empty when absent.
std::vector<unsigned char> stored_bytes(PCSZ key) {
    HINI hini = PrfOpenProfile(0, "quotara.ini");
    std::vector<unsigned char> bytes;
    ULONG cb = 0;
    if (hini && PrfQueryProfileSize(hini, APP, key, &cb) && cb > 0) {
        bytes.resize(cb);
        PrfQueryProfileData(hini, APP, key, bytes.data(), &cb);
    }
    PrfCloseProfile(hini);
    return bytes;
}

template <typename T> std::vector<unsigned char> bytes_of(const T& value) {
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    return {p, p + sizeof value};
}

FATTRS font_named(const char* face, USHORT fsFontUse) {
    FATTRS fat = {};
    fat.usRecordLength = sizeof fat;
    std::strcpy(fat.szFacename, face);
    fat.fsFontUse = fsFontUse;
    fat.lMaxBaselineExt = 11;
    fat.lAveCharWidth = 6;
    return fat;
}

class ChartFont : public RunningProgram {
  protected:
    // A profile holding what a run before this one left: no logo, and the given entries.
    void write_profile(const std::vector<std::pair<PCSZ, std::string>>& entries) {
        m_folder.write("quotara.ini", "[Quotara]\nQUOTARA_SHOW_LOGO = hex:00000000\n");
        HINI hini = PrfOpenProfile(0, "quotara.ini");
        ASSERT_NE(hini, 0u);
        for (const auto& [key, bytes] : entries)
            ASSERT_TRUE(PrfWriteProfileData(hini, APP, key, bytes.data(),
                                            static_cast<ULONG>(bytes.size())));
        ASSERT_TRUE(PrfCloseProfile(hini));
    }
    template <typename T> static std::string entry(const T& value, std::size_t cb = sizeof(T)) {
        return std::string(reinterpret_cast<const char*>(&value), cb);
    }
    // Ends the program and starts it again in the same folder, as a new run would.
    void stop() {
        EndProgram();
        m_is_started = false;
        testkit::reset_quit_seen();
    }
    BOOL restart() {
        stop();
        return start();
    }
    void post_command(USHORT id) {
        WinPostMsg(Parm.hwndFrame, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, 0));
    }
    // Runs the Font command with the user working its dialog by script; what the user saw.
    testkit::SeenFontDialog font_command(std::function<void(FontDialogHands&)> script) {
        testkit::SeenFontDialog seen;
        const std::size_t before = m_user.font_dialogs().size();
        m_user.on_next_font_dialog([&](FontDialogHands& hands) {
            seen = hands.see();
            script(hands);
        });
        post_command(IDM_FONT);
        EXPECT_TRUE(testkit::pump_until([&] { return m_user.font_dialogs().size() > before; }));
        EXPECT_TRUE(settle());
        return seen;
    }
    static void choose(FontDialogHands& hands, const char* face, int points) {
        EXPECT_TRUE(hands.choose(face, points));
        EXPECT_TRUE(hands.press_ok());
    }

    static RECTL measured_bounds() {
        DRAWSTATE state{};
        CopyDrawState(&Parm, &state);
        return state.rclBounds;
    }
    // Shows IBM's closing chart from the Chart menu; the sizing pass's bounds.
    RECTL show_closing_chart() {
        m_user.on_next_dialog([](testkit::DialogHands& hands) {
            hands.type(IDC_SYMBOLBOX, "IBM");
            hands.click(DID_OK);
        });
        post_command(IDM_SHOWCLOSING);
        EXPECT_TRUE(testkit::pump_until([] { return ulShowChart == PICTURE_CLOSINGCHART; }));
        EXPECT_TRUE(wait_for_picture());
        EXPECT_TRUE(settle());
        return measured_bounds();
    }

    testkit::ResolutionPin m_pin{96};
};

TEST_F(ChartFont, AnOutlineFontBecomesTheChartFontAndIsStoredWithItsBox) {
    write_profile({});
    ASSERT_EQ(start(), 1);
    ASSERT_TRUE(wait_for_picture());
    EXPECT_EQ(fAttrsCurrent.szFacename[0], '\0');
    EXPECT_EQ(sizef.cx, 0);

    const auto seen = font_command([](FontDialogHands& h) { choose(h, "DejaVu Sans Mono", 12); });
    EXPECT_EQ(seen.title, "Set Font");
    EXPECT_TRUE(seen.is_outline_only);
    EXPECT_EQ(seen.sample_fore, 0xFF000000u);
    EXPECT_EQ(seen.sample_back, 0xFFFFFFFFu);

    EXPECT_STREQ(fAttrsCurrent.szFacename, "DejaVu Sans Mono");
    EXPECT_EQ(fAttrsCurrent.fsFontUse, FATTR_FONTUSE_OUTLINE);
    EXPECT_EQ(sizef.cx, FX_12PT_96DPI);
    EXPECT_EQ(sizef.cy, FX_12PT_96DPI);
    EXPECT_EQ(fAttrsCurrent.lMaxBaselineExt, 15);
    EXPECT_EQ(fAttrsCurrent.lAveCharWidth, 15);
    // The draw thread's copy is the new font, and the picture on show is set up with it.
    DRAWINPUTS di;
    CopyDrawInputs(&Parm, &di);
    EXPECT_EQ(std::memcmp(&di.fAttrs, &fAttrsCurrent, sizeof(FATTRS)), 0);
    EXPECT_EQ(Parm.lDrawKind, 1);

    EXPECT_EQ(stored_bytes("LastFont"), bytes_of(fAttrsCurrent));
    EXPECT_EQ(stored_bytes("LastFont").size(), 56u);
    EXPECT_EQ(stored_bytes("LastVSizef"), bytes_of(sizef));
    EXPECT_EQ(stored_bytes("LastVSizef").size(), 8u);
    EXPECT_TRUE(m_user.boxes().empty());

    const FATTRS fatChosen = fAttrsCurrent;
    ASSERT_EQ(restart(), 1);
    EXPECT_EQ(std::memcmp(&fAttrsCurrent, &fatChosen, sizeof fatChosen), 0);
    EXPECT_EQ(sizef.cx, FX_12PT_96DPI);
    EXPECT_EQ(sizef.cy, FX_12PT_96DPI);
}

// A larger font makes wider labels: the chart on show is measured again at once, to the very
// box the same chart gets when it is first shown with that font.
TEST_F(ChartFont, ANewFontMeasuresTheChartOnShowAfreshAndRedrawsIt) {
    write_profile({});
    std::filesystem::copy_file(std::filesystem::path(QUOTARA_TEST_DATA) / "quotes" / "IBM.QTS",
                               m_folder.path() / "IBM.QTS");
    ASSERT_EQ(start(), 1);
    ASSERT_TRUE(wait_for_picture());
    const RECTL before = show_closing_chart();

    font_command([](FontDialogHands& h) { choose(h, "DejaVu Sans", 24); });
    ASSERT_TRUE(wait_for_picture());
    ASSERT_TRUE(settle());
    const RECTL after = measured_bounds();
    EXPECT_GT(after.xRight, before.xRight);

    ASSERT_EQ(restart(), 1);
    ASSERT_TRUE(wait_for_picture());
    const RECTL fresh = show_closing_chart();
    EXPECT_EQ(after.xLeft, fresh.xLeft);
    EXPECT_EQ(after.yBottom, fresh.yBottom);
    EXPECT_EQ(after.xRight, fresh.xRight);
    EXPECT_EQ(after.yTop, fresh.yTop);
}

TEST_F(ChartFont, TheOutlineOptionChangesOnlyWhatTheNextDialogOffersAndCancelChangesNothing) {
    write_profile({});
    ASSERT_EQ(start(), 1);
    font_command([](FontDialogHands& h) { choose(h, "DejaVu Serif", 14); });
    const FATTRS fatChosen = fAttrsCurrent;
    const SIZEF sizefChosen = sizef;
    const std::string profile = m_folder.read("quotara.ini");

    post_command(IDM_VECTORONLY);
    ASSERT_TRUE(testkit::pump_until([] { return flVectorOnly == 0; }));
    EXPECT_FALSE(testkit::menu_item(Parm.hwndFrame, IDM_VECTORONLY).checked);
    auto seen = font_command([](FontDialogHands& h) {
        EXPECT_TRUE(h.choose("DejaVu Sans", 30));
        EXPECT_TRUE(h.cancel());
    });
    EXPECT_FALSE(seen.is_outline_only);
    // It opens on the chart font and the size chosen last in this run.
    EXPECT_EQ(seen.face, "DejaVu Serif");
    EXPECT_DOUBLE_EQ(seen.points, 14.0);
    EXPECT_EQ(std::memcmp(&fAttrsCurrent, &fatChosen, sizeof(FATTRS)), 0);
    EXPECT_EQ(sizef.cx, sizefChosen.cx);
    EXPECT_EQ(sizef.cy, sizefChosen.cy);
    EXPECT_EQ(m_folder.read("quotara.ini"), profile);

    post_command(IDM_VECTORONLY);
    ASSERT_TRUE(testkit::pump_until([] { return flVectorOnly == FL_VECTORONLY; }));
    EXPECT_TRUE(testkit::menu_item(Parm.hwndFrame, IDM_VECTORONLY).checked);
    seen = font_command([](FontDialogHands& h) { EXPECT_TRUE(h.cancel()); });
    EXPECT_TRUE(seen.is_outline_only);
    EXPECT_EQ(m_folder.read("quotara.ini"), profile);
}

TEST_F(ChartFont, AStoredFontIsTheChartFontOfTheNextStart) {
    FATTRS fat = font_named("DejaVu Sans Mono", FATTR_FONTUSE_OUTLINE);
    const SIZEF box = {FX_12PT_96DPI, FX_12PT_96DPI};
    write_profile({{"LastVSizef", entry(box)}, {"LastFont", entry(fat)}});
    ASSERT_EQ(start(), 1);
    EXPECT_STREQ(fAttrsCurrent.szFacename, "DejaVu Sans Mono");
    EXPECT_EQ(std::memcmp(&fAttrsCurrent, &fat, sizeof fat), 0);
    EXPECT_EQ(sizef.cx, FX_12PT_96DPI);
    EXPECT_EQ(sizef.cy, FX_12PT_96DPI);
    DRAWINPUTS di;
    CopyDrawInputs(&Parm, &di);
    EXPECT_STREQ(di.fAttrs.szFacename, "DejaVu Sans Mono");
    EXPECT_EQ(di.sizef.cy, FX_12PT_96DPI);
    EXPECT_TRUE(m_user.boxes().empty());
}

// Each entry is checked on its own: a damaged one counts as absent, the other is still read.
TEST_F(ChartFont, ADamagedEntryCountsAsAbsentAtStart) {
    FATTRS fat = font_named("DejaVu Serif", FATTR_FONTUSE_OUTLINE);
    FATTRS fatUnended = fat;
    std::memset(fatUnended.szFacename, 'A', sizeof fatUnended.szFacename);
    const SIZEF box = {FX_12PT_96DPI, FX_12PT_96DPI};
    const SIZEF boxNegative = {FX_12PT_96DPI, -FX_12PT_96DPI};
    struct Case {
        const char* name;
        std::string font;
        std::string size;
        bool is_font_read;
        bool is_size_read;
    };
    const std::vector<Case> cases = {
        {"short font", entry(fat, 55), entry(box), false, true},
        {"long font", entry(fat) + "x", entry(box), false, true},
        {"face without its end", entry(fatUnended), entry(box), false, true},
        {"short size", entry(fat), entry(box, 4), true, false},
        {"negative size", entry(fat), entry(boxNegative), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_profile({{"LastVSizef", c.size}, {"LastFont", c.font}});
        ASSERT_EQ(start(), 1);
        EXPECT_STREQ(fAttrsCurrent.szFacename, c.is_font_read ? "DejaVu Serif" : "");
        EXPECT_EQ(sizef.cy, c.is_size_read ? FX_12PT_96DPI : 0);
        EXPECT_TRUE(m_user.boxes().empty());
        stop();
    }
}

// The host offers outline faces only (its font configuration leaves bitmap faces out), so a
// bitmap face cannot be picked in the dialog; the choice is handed over as the dialog would.
TEST_F(ChartFont, AFontWithoutOutlineKeepsTheBoxItHadAndStoresItAgain) {
    const SIZEF box = {FX_12PT_96DPI, FX_12PT_96DPI};
    write_profile({{"LastVSizef", entry(box)},
                   {"LastFont", entry(font_named("DejaVu Serif", FATTR_FONTUSE_OUTLINE))}});
    ASSERT_EQ(start(), 1);
    const FATTRS fatBitmap = font_named("Fixed", 0);
    EXPECT_TRUE(AcceptChartFont(&Parm, 9 << 16, &fatBitmap));
    EXPECT_EQ(std::memcmp(&fAttrsCurrent, &fatBitmap, sizeof fatBitmap), 0);
    EXPECT_EQ(sizef.cx, FX_12PT_96DPI);
    EXPECT_EQ(sizef.cy, FX_12PT_96DPI);
    EXPECT_EQ(stored_bytes("LastFont"), bytes_of(fatBitmap));
    EXPECT_EQ(stored_bytes("LastVSizef"), bytes_of(box));
}

TEST_F(ChartFont, AProfileThatCannotBeOpenedIsReportedAndTheFontIsStillChosen) {
    write_profile({});
    ASSERT_EQ(start(), 1);
    std::filesystem::remove(m_folder.path() / "quotara.ini");
    std::filesystem::create_directory(m_folder.path() / "quotara.ini");
    font_command([](FontDialogHands& h) { choose(h, "DejaVu Sans", 12); });
    EXPECT_STREQ(fAttrsCurrent.szFacename, "DejaVu Sans");
    EXPECT_EQ(sizef.cy, FX_12PT_96DPI);
    ASSERT_EQ(m_user.boxes().size(), 1u);
    EXPECT_EQ(m_user.boxes()[0].text, "Open Profile Error!");
    EXPECT_EQ(m_user.boxes()[0].caption, "SetFontProfile");
    EXPECT_EQ(m_user.boxes()[0].buttons(), MB_OK);
}

} // namespace
