// The main window: its client procedure WndProc and the handlers it dispatches to, and the
// globals the main window owns (the menu choices, the device resolution). The picture
// selector and the other drawing inputs live in draw_inputs.h. Everything here runs on the
// main thread.
#pragma once

#include "draw_inputs.h"
#include "hardware_speed.h"
#include "parm.h"
#include "pmtypes.h"

extern USHORT usHardware;    // checked Hardware item: 267, 268 or 295
extern USHORT usPeriod;      // checked Moving average item: 288 to 292
extern ULONG flVectorOnly;   // 512: the font dialog offers outline fonts only
extern LONG xPixelsPerMeter; // client device resolution
extern LONG yPixelsPerMeter;
extern SHORT cxChar; // average character width of the client's default font

// The frame's menu and whether the frame is minimized (static state of the main window).
extern HWND hwndMenu;
extern BOOL fMinimized;

MRESULT WndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// WM_CREATE: returns 0 when the client is set up, non-zero to fail the creation.
LONG MainWndCreate(HWND hwnd);
// Makes hpsClient and hpsRegion; 0 when they exist, 1 when hpsClient could not be made.
LONG WndProcCreate(HWND hwnd, PPARM pparm);
void MainWndDestroy(PPARM pparm);

void MainWndCommand(HWND hwnd, USHORT usCommand);
void MainWndSize(SHORT cx, SHORT cy);
void MainWndMinMax(const SWP* pswp);
// The paint handler while fPictureActive is 1: the draw thread draws the picture (or the
// message that replaces it) again. Returns 0.
MRESULT WndProcPaint(PPARM pparm);

// The redraw idiom: the selected picture must be set up anew (command 206 does it).
void RedrawPicture(PPARM pparm);

// Menu helpers on the frame's menu; the search includes submenus.
void CheckPulldown(PPARM pparm, LONG lMode);
MRESULT EnableMenuItem(HWND hwndMenu, USHORT usId, BOOL fEnable);
MRESULT CheckMenuItem(HWND hwndMenu, USHORT usId, BOOL fCheck);
