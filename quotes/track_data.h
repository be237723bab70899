// The series arrays of the loaded track and the symbols and moving-average length they belong
// to. ReadPData and XDayAvg fill them on the main thread; the chart routines read them on the
// draw and print threads. Everything here is written and read only while hmtxsemTrackData is
// held; the program's start-up creates that mutex, and the main window releases the blocks
// (pafLast frees all five float arrays, palVolumn, pachDayDate and pafXDayAvg are blocks of their
// own).
#pragma once

#include "pmtypes.h"

// Sizes of the text globals, which are also the sizes of the record fields they hold.
constexpr int CB_DATE = 20;
constexpr int CB_TIME = 12;
constexpr int CB_SYMBOL = 80;
// Room for one day's date in pachDayDate: "MM/DD/YYYY" and the zero; a longer date field is cut.
constexpr int CB_DAYDATE = 11;

// The moving-average length a run starts with.
constexpr LONG DEFAULT_PERIOD = 21;

extern LONG lNumOfLines;
extern float* pafLast;
extern float* pafChangeBid;
extern float* pafOpenAsked;
extern float* pafHigh;
extern float* pafLow;
extern LONG* palVolumn;
extern float* pafXDayAvg;
// The date of every loaded day, CB_DAYDATE bytes each, day i at i * CB_DAYDATE (a block of its
// own), for the readout of the day under the pointer.
extern char* pachDayDate;
// Whether a date of the loaded track was longer than a pachDayDate entry holds (set by each
// load that succeeds), so that whoever needs the whole date fields knows to read the file.
extern BOOL fDayDateCut;

extern float fMaxLast;
extern float fMinLast;
extern float fMaxChangeBid;
extern float fMaxOpenAsked;
extern float fMaxHigh;
extern float fMinLow;
extern LONG lMaxVolumn;

extern char szFirstDate[CB_DATE];
extern char szFirstTime[CB_TIME];
extern char szLastDate[CB_DATE];
extern char szLastTime[CB_TIME];
extern char szSymbolShow[CB_SYMBOL];
extern char szSymbolSelected[CB_SYMBOL];

extern LONG period;         // the length the next load averages over (menu commands 288-292)
extern LONG lXDayAvgPeriod; // the length pafXDayAvg was computed with; 0 when there is none
extern HMTX hmtxsemTrackData;
