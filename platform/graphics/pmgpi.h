// Presentation spaces and device contexts. A presentation space draws in 32-bit world
// coordinates, y up, through a default view matrix (world to page) onto the device it is
// associated with: a window (its drawing surface, page units pels, origin bottom-left), a
// printer page (pmspl.h) or a picture page (pmpage.h), or no device at all, where drawing
// produces no output but bounds are still collected. Bounds collection (GpiSetDrawControl
// DCTL_BOUNDARY) gathers the box, in world coordinates, of everything drawn, text boxes included. A
// stop mark (GpiSetStopDraw) makes every further drawing call produce nothing and return GPI_ERROR
// until it is cleared.
//
// Threads: every call may come from any thread; the layer serialises the calls on one
// presentation space, so two threads may draw into the same one.
#pragma once

#include "pmtypes.h"

constexpr LONG GPI_ERROR = 0;
constexpr LONG GPI_OK = 1;
constexpr LONG GPI_ALTERROR = -1;

// ---- device contexts ----
constexpr LONG OD_QUEUED = 2;
constexpr LONG OD_MEMORY = 8;
constexpr LONG OD_WINDOW = 0;
// A window's device context.
HDC WinOpenWindowDC(HWND hwnd);
constexpr LONG CAPS_WIDTH = 3;                 // pels
constexpr LONG CAPS_HEIGHT = 4;                // pels
constexpr LONG CAPS_HORIZONTAL_RESOLUTION = 8; // pels per metre
constexpr LONG CAPS_VERTICAL_RESOLUTION = 9;   // pels per metre
// Resolution text is sized for, in dots per inch: the screen's logical resolution for window
// devices, 96 for image, SVG and PDF pages, the printer's resolution for a printer.
constexpr LONG CAPS_HORIZONTAL_FONT_RES = 37;
constexpr LONG CAPS_VERTICAL_FONT_RES = 38;
BOOL DevQueryCaps(HDC hdc, LONG start, LONG count, LONG* values);
HDC GpiQueryDevice(HPS hps);

// ---- presentation spaces ----
constexpr ULONG PU_PELS = 0x0008;
constexpr ULONG PU_LOMETRIC = 0x000C; // tenths of a millimetre
constexpr ULONG GPIF_DEFAULT = 0;
constexpr ULONG GPIT_NORMAL = 0;
constexpr ULONG GPIT_MICRO = 0x1000;
constexpr ULONG GPIA_NOASSOC = 0;
constexpr ULONG GPIA_ASSOC = 0x4000;
HPS GpiCreatePS(HAB hab, HDC hdc, const SIZEL* psizlPage, ULONG options);
BOOL GpiDestroyPS(HPS hps);
// Associates with hdc, or detaches with 0 (drawing then produces no output).
BOOL GpiAssociate(HPS hps, HDC hdc);
constexpr ULONG GRES_ATTRS = 0x0001;
constexpr ULONG GRES_SEGMENTS = 0x0002;
constexpr ULONG GRES_ALL = 0x0004;
// Resets colours, line type, position, font, character box and the view matrix.
BOOL GpiResetPS(HPS hps, ULONG options);
// Clears the device area of the presentation space to the background colour.
BOOL GpiErase(HPS hps);

// ---- colours ----
constexpr LONG CLR_FALSE = -5;
constexpr LONG CLR_TRUE = -4;
constexpr LONG CLR_DEFAULT = -3;
constexpr LONG CLR_WHITE = -2;
constexpr LONG CLR_BLACK = -1;
constexpr LONG CLR_BACKGROUND = 0;
constexpr LONG CLR_BLUE = 1;
constexpr LONG CLR_RED = 2;
constexpr LONG CLR_PINK = 3;
constexpr LONG CLR_GREEN = 4;
constexpr LONG CLR_CYAN = 5;
constexpr LONG CLR_YELLOW = 6;
constexpr LONG CLR_NEUTRAL = 7;
constexpr LONG CLR_DARKGRAY = 8;
constexpr LONG CLR_DARKBLUE = 9;
constexpr LONG CLR_DARKRED = 10;
constexpr LONG CLR_DARKPINK = 11;
constexpr LONG CLR_DARKGREEN = 12;
constexpr LONG CLR_DARKCYAN = 13;
constexpr LONG CLR_BROWN = 14;
constexpr LONG CLR_PALEGRAY = 15;
constexpr LONG SYSCLR_WINDOW = -20;
BOOL GpiSetColor(HPS hps, LONG color);
LONG GpiQueryColor(HPS hps);

constexpr LONG LINETYPE_DEFAULT = 0;
constexpr LONG LINETYPE_DOT = 1;
constexpr LONG LINETYPE_SHORTDASH = 2;
constexpr LONG LINETYPE_DASHDOT = 3;
constexpr LONG LINETYPE_DOUBLEDOT = 4;
constexpr LONG LINETYPE_LONGDASH = 5;
constexpr LONG LINETYPE_DASHDOUBLEDOT = 6;
constexpr LONG LINETYPE_SOLID = 7;
constexpr LONG LINETYPE_INVISIBLE = 8;
BOOL GpiSetLineType(HPS hps, LONG lineType);

// ---- primitives (world coordinates) ----
BOOL GpiMove(HPS hps, const POINTL* pptl);
BOOL GpiQueryCurrentPosition(HPS hps, POINTL* pptl);
LONG GpiLine(HPS hps, const POINTL* pptl);
LONG GpiPolyLine(HPS hps, LONG count, const POINTL* pptl);
// Disjoint lines: from pptl[0] to pptl[1], from pptl[2] to pptl[3], ..., drawn, bounded and
// recorded exactly as a GpiMove to the first point and a GpiLine to the second of each pair,
// in one call; the current position ends at the last point. GPI_ERROR for an odd count.
LONG GpiPolyLineDisjoint(HPS hps, LONG count, const POINTL* pptl);
constexpr ULONG DRO_FILL = 1;
constexpr ULONG DRO_OUTLINE = 2;
constexpr ULONG DRO_OUTLINEFILL = 3;
// A box from the current position to the opposite corner, with horizontal and vertical corner
// rounding (full axes of the corner ellipse); equal to the box size it is an ellipse.
LONG GpiBox(HPS hps, LONG control, const POINTL* pptlCorner, LONG hRound, LONG vRound);
constexpr ULONG BA_NOBOUNDARY = 0;
constexpr ULONG BA_BOUNDARY = 0x0001;
constexpr ULONG BA_ALTERNATE = 0;
constexpr ULONG BA_WINDING = 0x0002;
// Between begin and end, lines and polylines outline the area; the end fills it in the current
// colour (and draws its boundary when BA_BOUNDARY was given).
BOOL GpiBeginArea(HPS hps, ULONG options);
LONG GpiEndArea(HPS hps);
// Text with its baseline starting at the point, in the current font and colour.
LONG GpiCharStringAt(HPS hps, const POINTL* pptl, LONG count, PCSZ text);
LONG GpiCharString(HPS hps, LONG count, PCSZ text);
// The corners of the text's box relative to its start: bottom-left, top-left, bottom-right,
// top-right, and the concatenation point.
constexpr LONG TXTBOX_BOTTOMLEFT = 0;
constexpr LONG TXTBOX_TOPLEFT = 1;
constexpr LONG TXTBOX_BOTTOMRIGHT = 2;
constexpr LONG TXTBOX_TOPRIGHT = 3;
constexpr LONG TXTBOX_CONCAT = 4;
constexpr LONG TXTBOX_COUNT = 5;
BOOL GpiQueryTextBox(HPS hps, LONG count, PCSZ text, LONG cptl, POINTL* aptl);

// ---- fonts ----
constexpr USHORT FATTR_SEL_ITALIC = 0x0001;
constexpr USHORT FATTR_SEL_UNDERSCORE = 0x0002;
constexpr USHORT FATTR_SEL_STRIKEOUT = 0x0010;
constexpr USHORT FATTR_SEL_BOLD = 0x0020;
constexpr USHORT FATTR_FONTUSE_OUTLINE = 0x0004;
constexpr USHORT FATTR_FONTUSE_TRANSFORMABLE = 0x0008;
constexpr LONG FACESIZE = 32;
struct FATTRS {
    USHORT usRecordLength;
    USHORT fsSelection;
    LONG lMatch;
    char szFacename[FACESIZE];
    USHORT idRegistry;
    USHORT usCodePage;
    LONG lMaxBaselineExt;
    LONG lAveCharWidth;
    USHORT fsType;
    USHORT fsFontUse;
};
constexpr LONG FONT_DEFAULT = 1;
constexpr LONG FONT_MATCH = 2;
// Creates logical font lcid (1..254) from the attributes: FONT_MATCH when a font of that face
// exists (outline fonts match at any size), FONT_DEFAULT when a substitute is used.
LONG GpiCreateLogFont(HPS hps, const char* name, LONG lcid, const FATTRS* pfat);
BOOL GpiSetCharSet(HPS hps, LONG lcid); // 0 selects the default font
BOOL GpiDeleteSetId(HPS hps, LONG lcid);
// The character box of an outline font, in world units (16.16).
BOOL GpiSetCharBox(HPS hps, const SIZEF* psizfxBox);
BOOL GpiQueryCharBox(HPS hps, SIZEF* psizfxBox);

constexpr USHORT FM_DEFN_OUTLINE = 0x0001;
struct FONTMETRICS {
    char szFamilyname[FACESIZE];
    char szFacename[FACESIZE];
    LONG lEmHeight;
    LONG lXHeight;
    LONG lMaxAscender;
    LONG lMaxDescender;
    LONG lInternalLeading;
    LONG lExternalLeading;
    LONG lAveCharWidth;
    LONG lMaxCharInc;
    LONG lMaxBaselineExt;
    USHORT fsDefn;
    USHORT fsType;
    USHORT sNominalPointSize; // decipoints
};
// Metrics of the current font, in world units.
BOOL GpiQueryFontMetrics(HPS hps, LONG cb, FONTMETRICS* pfm);

// ---- transforms ----
struct MATRIXLF {
    FIXED fxM11;
    FIXED fxM12;
    LONG lM13;
    FIXED fxM21;
    FIXED fxM22;
    LONG lM23;
    LONG lM31;
    LONG lM32;
    LONG lM33;
};
constexpr LONG TRANSFORM_REPLACE = 0;
constexpr LONG TRANSFORM_ADD = 1;
constexpr LONG TRANSFORM_PREEMPT = 2;
// Scale about a point: pfxScale holds the x and y factors (16.16).
BOOL GpiScale(HPS hps, MATRIXLF* pmat, LONG options, const FIXED* pfxScale,
              const POINTL* pptlCenter);
BOOL GpiTranslate(HPS hps, MATRIXLF* pmat, LONG options, const POINTL* pptl);
BOOL GpiSetDefaultViewMatrix(HPS hps, LONG count, const MATRIXLF* pmat, LONG options);
BOOL GpiQueryDefaultViewMatrix(HPS hps, LONG count, MATRIXLF* pmat);
// Converts points between world coordinates and page coordinates through the default view
// matrix, exactly as drawing maps them (world to page rounds each point to the nearest page
// unit, halves away from zero; page to world rounds the inverse the same way). FALSE for other
// spaces, a count below 0 or a matrix that cannot be inverted; the points are then unchanged.
constexpr LONG CVTC_WORLD = 1;
constexpr LONG CVTC_PAGE = 4;
BOOL GpiConvert(HPS hps, LONG lSrc, LONG lTarg, LONG lCount, POINTL* aptl);

// ---- bounds collection ----
constexpr ULONG DCTL_BOUNDARY = 3;
constexpr LONG DCTL_OFF = 0;
constexpr LONG DCTL_ON = 1;
BOOL GpiSetDrawControl(HPS hps, LONG control, LONG value);
// DCTL_ON or DCTL_OFF; DCTL_ERROR for another control or a bad space.
constexpr LONG DCTL_ERROR = -1;
LONG GpiQueryDrawControl(HPS hps, LONG control);
BOOL GpiResetBoundaryData(HPS hps);
// The collected box in world coordinates; FALSE when nothing was drawn.
BOOL GpiQueryBoundaryData(HPS hps, RECTL* prclBoundary);

// ---- the stop mark ----
constexpr LONG SDW_OFF = 0;
constexpr LONG SDW_ON = 1;
BOOL GpiSetStopDraw(HPS hps, LONG value);
LONG GpiQueryStopDraw(HPS hps);

// ---- regions (rectangles in page units) ----
HRGN GpiCreateRegion(HPS hps, LONG count, const RECTL* arcl);
BOOL GpiDestroyRegion(HPS hps, HRGN hrgn);
