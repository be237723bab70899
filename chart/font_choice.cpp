/*
 * Runs the font dialog, applies an accepted font and carries it between runs in the profile.
 * SetFont seeds the dialog from the current chart font and passes an OK to AcceptChartFont, which
 * sets the font and calls SetFontProfile; GetFontProfile reads the entries back. Both profile
 * functions open and close the profile within the call.
 */
#include "font_choice.h"

#include "chart_font_profile.h"
#include "draw_inputs.h"
#include "font_dialog.h"
#include "pmwin.h"
#include "profile_keys.h"
#include "profile_session.h"

#include <cstring>

namespace {

constexpr PCSZ pszSetFontProfile = "SetFontProfile";
constexpr PCSZ pszGetFontProfile = "GetFontProfile";
constexpr PCSZ pszFontDlgTitle = "Set Font";
constexpr USHORT CCHFAMILYNAME = 260;

// The point size of the last font accepted in this run; the profile does not keep it.
FIXED fxLastPointSize = 0;

} // namespace

BOOL AcceptChartFont(PPARM pparm, FIXED fxPointSize, const FATTRS* pfatChosen) {
    fxLastPointSize = fxPointSize;
    FATTRS fat = *pfatChosen;
    SIZEF sizefNew = sizef;
    if (fat.fsFontUse == FATTR_FONTUSE_OUTLINE)
        ConvertVectorFontSize(fxPointSize, &fat, &sizefNew);
    SetChartFont(pparm, &fat, &sizefNew);
    // Stores the chart font as it stands after SetChartFont, not the local copies.
    return SetFontProfile(&fAttrsCurrent, &sizef);
}

BOOL SetFont(HWND hwndOwner, ULONG flVectorOnly) {
    const HPS hpsScreen = WinGetScreenPS(HWND_DESKTOP);
    CHAR szFamilyname[CCHFAMILYNAME] = "";
    // The whole face field is copied, then its last byte forced to 0, so a name that fills the
    // field still ends.
    std::memcpy(szFamilyname, fAttrsCurrent.szFacename, sizeof fAttrsCurrent.szFacename);
    szFamilyname[sizeof fAttrsCurrent.szFacename - 1] = '\0';

    FONTDLG fntd = {};
    fntd.cbSize = sizeof fntd;
    fntd.hpsScreen = hpsScreen;
    fntd.hpsPrinter = 0;
    fntd.pszTitle = pszFontDlgTitle;
    fntd.pszFamilyname = szFamilyname;
    fntd.usFamilyBufLen = sizeof szFamilyname;
    fntd.fxPointSize = fxLastPointSize;
    fntd.fl = FNTS_CENTER | FNTS_INITFROMFATTRS;
    if (flVectorOnly == FNTS_VECTORONLY)
        fntd.fl |= FNTS_VECTORONLY;
    fntd.clrFore = CLR_BLACK;
    fntd.clrBack = CLR_WHITE;
    // FNTS_INITFROMFATTRS makes the dialog start from these attributes; all but the face stay 0
    // from the initialiser.
    std::memcpy(fntd.fAttrs.szFacename, szFamilyname, sizeof fntd.fAttrs.szFacename);

    BOOL fAccepted = 0;
    // A dialog that ran returns non-zero on Cancel too, so lReturn must be DID_OK as well.
    if (WinFontDlg(HWND_DESKTOP, hwndOwner, &fntd) && fntd.lReturn == static_cast<LONG>(DID_OK)) {
        AcceptChartFont(&Parm, fntd.fxPointSize, &fntd.fAttrs);
        fAccepted = 1;
    }
    if (hpsScreen)
        WinReleasePS(hpsScreen);
    return fAccepted;
}

BOOL SetFontProfile(const FATTRS* pfat, const SIZEF* psizef) {
    HINI hini = OpenSettingsProfile(Parm.hab, pszSetFontProfile);
    if (!hini)
        return 0;
    // The box goes first; if that write fails, the && leaves the old font entry untouched.
    const BOOL fWritten =
        WriteProfileBinary(hini, pszAppLast, pszKeyLastSizef, psizef, sizeof *psizef) &&
        WriteProfileBinary(hini, pszAppLast, pszKeyLastFont, pfat, sizeof *pfat);
    CloseSettingsProfile(hini, pszSetFontProfile);
    return fWritten;
}

BOOL GetFontProfile(FATTRS* pfat, SIZEF* psizef) {
    HINI hini = OpenSettingsProfile(Parm.hab, pszGetFontProfile);
    if (!hini)
        return 0;
    const BOOL fRead = QueryChartFontEntries(hini, pfat, psizef);
    CloseSettingsProfile(hini, pszGetFontProfile);
    return fRead;
}
