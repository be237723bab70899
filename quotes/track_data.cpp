/*
 * Defines the shared globals for track data, with null arrays, zero counts and extremes, and empty
 * texts until other code fills them.
 */
#include "track_data.h"

LONG lNumOfLines = 0;
float* pafLast = nullptr;
float* pafChangeBid = nullptr;
float* pafOpenAsked = nullptr;
float* pafHigh = nullptr;
float* pafLow = nullptr;
LONG* palVolumn = nullptr;
float* pafXDayAvg = nullptr;
char* pachDayDate = nullptr;

float fMaxLast = 0.0f;
float fMinLast = 0.0f;
float fMaxChangeBid = 0.0f;
float fMaxOpenAsked = 0.0f;
float fMaxHigh = 0.0f;
float fMinLow = 0.0f;
LONG lMaxVolumn = 0;

char szFirstDate[CB_DATE] = "";
char szFirstTime[CB_TIME] = "";
char szLastDate[CB_DATE] = "";
char szLastTime[CB_TIME] = "";
char szSymbolShow[CB_SYMBOL] = "";
// The symbol dialogs leave their symbol here on OK.
char szSymbolSelected[CB_SYMBOL] = "";

LONG period = DEFAULT_PERIOD;
LONG lXDayAvgPeriod = 0;
BOOL fDayDateCut = FALSE;
HMTX hmtxsemTrackData = 0;
