// The drawing inputs: what the pictures draw from besides the loaded track (which has its own
// lock). The main thread owns them and changes them only through the setters below, which
// write under hmtxDraw; it may read the globals directly. The draw and print threads never
// read the globals: at the start of each drawing command they take a copy with
// CopyDrawInputs and draw from the copy.
#pragma once

#include "parm.h"
#include "pmgpi.h"
#include "win_size.h"

extern ULONG ulShowChart;      // 231 closing chart, 233 full chart, 275 schedule, else clock
extern WINSIZE wi;             // the client's size and its largest physically square area
extern LONGLONG lDownloadTime; // the armed download in calendar seconds, 0 when none is armed
extern FATTRS fAttrsCurrent;   // the chart font; zero until the user or the settings choose one
extern SIZEF sizef;            // its character box in screen pixels (16.16), for an outline font
extern DATETIME dtPrevious;    // the clock hands last drawn; hours hold the hour hand's position

// What the schedule listing draws of each download schedule entry (the schedule itself belongs
// to the main thread's download work, which sets this copy whenever the schedule changes).
constexpr USHORT MAXDLLISTING = 64;
constexpr ULONG CCHDLLISTINGKEYFILE = 128;
struct DLLISTING {
    USHORT usCount;
    struct {
        LONGLONG lTime;
        UCHAR uchRepeat; // 0 once, 1 every day, 2 Monday to Friday
        CHAR szKeyFile[CCHDLLISTINGKEYFILE];
    } aEntry[MAXDLLISTING];
};

struct DRAWINPUTS {
    ULONG ulShowChart;
    WINSIZE wi;
    LONGLONG lDownloadTime;
    FATTRS fAttrs;
    SIZEF sizef;
    DATETIME dtHands;
    DLLISTING dlListing;
};
using PDRAWINPUTS = DRAWINPUTS*;

// Any thread: a consistent copy of all of them.
void CopyDrawInputs(PPARM pparm, DRAWINPUTS* pdi);

// Main thread only.
void SetShowChart(PPARM pparm, ULONG ulPicture);
void SetWindowSize(PPARM pparm, const WINSIZE* pwi);
void SetDownloadTime(PPARM pparm, LONGLONG lTime);
void SetChartFont(PPARM pparm, const FATTRS* pfat, const SIZEF* psizef);
void SetHandTime(PPARM pparm, const DATETIME* pdt);
void SetDLListing(PPARM pparm, const DLLISTING* plist);
