// The standard font dialog: the user picks a face, a style and a point size among the host's
// fonts, shown modally to its owner while the calling thread's other messages keep being
// dispatched. It is the host toolkit's own font dialog in its non-native form.
//
// In: the title; the family name buffer (pszFamilyname, usFamilyBufLen bytes) and the point
// size fxPointSize (16.16; 0 leaves the dialog's own default) it opens on; with
// FNTS_INITFROMFATTRS, fAttrs' face name and bold and italic selection instead, where given;
// FNTS_VECTORONLY offers outline (scalable) fonts only; FNTS_CENTER centres it on its owner
// (on the screen without one); clrFore and clrBack colour its sample text (CLR_* values).
// hpsScreen and hpsPrinter may be given or not: the fonts offered are the host's.
//
// Out on OK: lReturn DID_OK; the family name in the buffer (cut to fit, always terminated);
// fxPointSize the chosen size; fAttrs a complete record of the choice: usRecordLength, the face
// name (the host's family name, which GpiCreateLogFont matches exactly), fsSelection (bold,
// italic, underscore, strikeout), fsFontUse FATTR_FONTUSE_OUTLINE for an outline face, and
// lMaxBaselineExt and lAveCharWidth of the face at that size on the screen, in pels. A face
// whose name does not fit the record's 32 bytes (or is not Latin-1) cannot be returned: lReturn
// is then DID_ERROR with lSRC FNTS_ERR_FACE_NAME, and nothing else changes. Cancel, Esc or
// closing it: lReturn DID_CANCEL, nothing else changes.
//
// Returns a non-zero handle once the dialog was shown (the window is gone when it returns), 0
// when it could not be (no record, a short cbSize, or no GUI on the calling thread). Main
// thread only.
#pragma once

#include "dialogs.h"
#include "pmgpi.h"
#include "pmwin.h"

constexpr ULONG FNTS_CENTER = 0x00000001;
constexpr ULONG FNTS_INITFROMFATTRS = 0x00000080;
constexpr ULONG FNTS_VECTORONLY = 0x00000200; // 512

constexpr LONG FNTS_SUCCESSFUL = 0;
constexpr LONG FNTS_ERR_INVALID_PARAMETER = 1;
constexpr LONG FNTS_ERR_NO_GUI = 2;
constexpr LONG FNTS_ERR_FACE_NAME = 3;

struct FONTDLG {
    ULONG cbSize; // sizeof(FONTDLG)
    HPS hpsScreen;
    HPS hpsPrinter;
    PCSZ pszTitle;
    PSZ pszFamilyname; // in and out
    USHORT usFamilyBufLen;
    FIXED fxPointSize; // in and out
    ULONG fl;          // FNTS_*
    LONG clrFore;
    LONG clrBack;
    LONG lReturn; // out: DID_OK, DID_CANCEL or DID_ERROR
    LONG lSRC;    // out: FNTS_SUCCESSFUL or FNTS_ERR_*
    FATTRS fAttrs;
};

HWND WinFontDlg(HWND hwndParent, HWND hwndOwner, FONTDLG* pfntd);
