// The standard font dialog driven by the scripted user: the face, size and options it opens
// with, the record it fills on OK (a face GpiCreateLogFont matches exactly, the outline flag,
// the point size), and Cancel changing nothing.
#include "font_dialog.h"
#include "pmgpi.h"
#include "pmwin.h"
#include "scripted_user.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Opens the font dialog on a prepared FONTDLG, lets a queued callback choose a font, and checks
// the record afterwards. The face travels in two places, the caller's family buffer and
// fAttrs.szFacename, and both are checked after OK and after Cancel. The accepted attributes then
// go to GpiCreateLogFont, to show that they select the chosen face. The record points into the
// fixture's m_family, so each call of record() overwrites the buffer that earlier records use.
class FontDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        m_hab = WinInitialize(0);
        m_hmq = WinCreateMsgQueue(m_hab, 0);
    }
    void TearDown() override {
        WinDestroyMsgQueue(m_hmq);
        WinTerminate(m_hab);
    }
    // The record as the chart font command fills it.
    FONTDLG record(const char* face, FIXED points, ULONG extra) {
        FONTDLG fntd{};
        fntd.cbSize = sizeof fntd;
        fntd.pszTitle = "Set Font";
        // The buffer belongs to the fixture because the record is returned by value and keeps this
        // pointer. A local array would be gone by the time the dialog writes to it.
        std::strcpy(m_family, face);
        fntd.pszFamilyname = m_family;
        fntd.usFamilyBufLen = sizeof m_family;
        fntd.fxPointSize = points;
        // FNTS_INITFROMFATTRS has the dialog start from fAttrs, which is why the face is copied
        // there as well as into the family buffer.
        fntd.fl = FNTS_CENTER | FNTS_INITFROMFATTRS | extra;
        fntd.clrFore = CLR_BLACK;
        fntd.clrBack = CLR_WHITE;
        std::strcpy(fntd.fAttrs.szFacename, face);
        return fntd;
    }

    testkit::Watchdog m_watchdog{60};
    testkit::ScriptedUser m_user;
    HAB m_hab = 0;
    HMQ m_hmq = 0;
    char m_family[260] = {};
};

} // namespace

TEST_F(FontDialogs, TheChosenFaceAndSizeComeBackAsARecordThatMatchesExactly) {
    testkit::SeenFontDialog seen;
    m_user.on_next_font_dialog([&](testkit::FontDialogHands& hands) {
        seen = hands.see();
        EXPECT_TRUE(hands.choose("DejaVu Sans Mono", 12, "Book"));
        // A face that does not exist is refused and leaves the earlier choice standing, so OK
        // returns DejaVu Sans Mono at 12 points.
        EXPECT_FALSE(hands.choose("No Such Face", 12));
        EXPECT_TRUE(hands.press_ok());
    });
    FONTDLG fntd = record("DejaVu Serif", MAKEFIXED(14, 0), FNTS_VECTORONLY);
    EXPECT_NE(WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, &fntd), 0u);
    EXPECT_EQ(seen.title, "Set Font");
    EXPECT_EQ(seen.face, "DejaVu Serif");
    // FIXED has 16 fraction bits: MAKEFIXED(14, 0) is 0x000E0000, which the dialog shows as 14.0.
    EXPECT_DOUBLE_EQ(seen.points, 14.0);
    EXPECT_TRUE(seen.is_outline_only);
    EXPECT_NE(std::find(seen.faces.begin(), seen.faces.end(), "DejaVu Sans Mono"),
              seen.faces.end());
    // The sample colours have an opaque top byte above the RGB value, so black is 0xFF000000 and
    // not 0.
    EXPECT_EQ(seen.sample_fore, 0xFF000000u);
    EXPECT_EQ(seen.sample_back, 0xFFFFFFFFu);
    EXPECT_NEAR(seen.x + seen.cx / 2, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) / 2, 1);
    EXPECT_NEAR(seen.y + seen.cy / 2, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) / 2, 1);

    ASSERT_EQ(fntd.lReturn, static_cast<LONG>(DID_OK));
    EXPECT_EQ(fntd.lSRC, FNTS_SUCCESSFUL);
    EXPECT_STREQ(fntd.fAttrs.szFacename, "DejaVu Sans Mono");
    EXPECT_STREQ(m_family, "DejaVu Sans Mono");
    EXPECT_EQ(fntd.fxPointSize, MAKEFIXED(12, 0));
    EXPECT_EQ(fntd.fAttrs.usRecordLength, sizeof(FATTRS));
    EXPECT_EQ(fntd.fAttrs.fsFontUse & FATTR_FONTUSE_OUTLINE, FATTR_FONTUSE_OUTLINE);
    EXPECT_EQ(fntd.fAttrs.fsSelection & (FATTR_SEL_BOLD | FATTR_SEL_ITALIC), 0);
    EXPECT_GT(fntd.fAttrs.lMaxBaselineExt, 0);
    EXPECT_GT(fntd.fAttrs.lAveCharWidth, 0);

    const SIZEL page{0, 0};
    const HPS hps = GpiCreatePS(m_hab, 0, &page, PU_PELS | GPIT_MICRO | GPIA_NOASSOC);
    ASSERT_NE(hps, 0u);
    // FONT_MATCH means that the named face itself was found. A substitute would give a different
    // result, so this proves the record can be used as it came back.
    EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 1, &fntd.fAttrs), FONT_MATCH);
    GpiDestroyPS(hps);
}

TEST_F(FontDialogs, CancelChangesNothingAndTheFamilyBufferBoundsTheName) {
    FONTDLG fntd = record("DejaVu Serif", 0, 0);
    // A copy by value, taken before the dialog can write to the record. The buffer behind
    // pszFamilyname is shared with it, so m_family is compared with a literal instead.
    const FONTDLG before = fntd;
    bool is_outline_only = true;
    m_user.on_next_font_dialog([&](testkit::FontDialogHands& hands) {
        is_outline_only = hands.see().is_outline_only;
        EXPECT_TRUE(hands.choose("DejaVu Sans", 20));
        EXPECT_TRUE(hands.cancel());
    });
    EXPECT_NE(WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, &fntd), 0u);
    EXPECT_FALSE(is_outline_only);
    EXPECT_EQ(fntd.lReturn, static_cast<LONG>(DID_CANCEL));
    // The whole structure is compared, so a change to any attribute shows, not just one to the
    // face.
    EXPECT_EQ(std::memcmp(&fntd.fAttrs, &before.fAttrs, sizeof(FATTRS)), 0);
    // The record asked for size 0, and the 20 points chosen before Cancel must not replace it.
    EXPECT_EQ(fntd.fxPointSize, 0);
    EXPECT_STREQ(m_family, "DejaVu Serif");

    // A buffer shorter than the face gets as much as fits, terminated.
    m_user.on_next_font_dialog([](testkit::FontDialogHands& hands) {
        EXPECT_TRUE(hands.choose("DejaVu Sans", 9, "Bold"));
        EXPECT_TRUE(hands.press_ok());
    });
    fntd = record("DejaVu Serif", 0, 0);
    // Seven bytes hold six letters and the terminator, so "DejaVu Sans" is cut to "DejaVu". The
    // face in fAttrs has its own field and stays complete.
    fntd.usFamilyBufLen = 7;
    WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, &fntd);
    EXPECT_EQ(fntd.lReturn, static_cast<LONG>(DID_OK));
    EXPECT_STREQ(m_family, "DejaVu");
    EXPECT_STREQ(fntd.fAttrs.szFacename, "DejaVu Sans");
    EXPECT_EQ(fntd.fAttrs.fsSelection & (FATTR_SEL_BOLD | FATTR_SEL_ITALIC), FATTR_SEL_BOLD);
    EXPECT_EQ(fntd.fxPointSize, MAKEFIXED(9, 0));

    // A record whose size field is wrong is refused: the call returns 0 and gives the reason in
    // lSRC.
    fntd.cbSize = 0;
    EXPECT_EQ(WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, &fntd), 0u);
    EXPECT_EQ(fntd.lSRC, FNTS_ERR_INVALID_PARAMETER);
}
