// Loading a merged track file into the series arrays (ReadPData, with MemAllocQuote for the
// two blocks) and the moving average of the last price (XDayAvg). The caller holds
// hmtxsemTrackData, keeps the previous blocks until the load has succeeded and then releases
// them (pafLast's block holds all five float arrays). Main thread.
#pragma once

#include "pmtypes.h"

// Loads symbol + ".QTS". Returns 1 with every output set, or 0 with all of them unchanged.
// *ppachDayDate gets a block of its own with each day's date (CB_DAYDATE bytes a day).
// A count line that promises more records than the file holds loads the records present and
// sets *plNumOfLines to their number.
int ReadPData(HWND hwnd, LONG* plNumOfLines, float** ppafLast, float** ppafChangeBid,
              float** ppafOpenAsked, float** ppafLow, float** ppafHigh, LONG** ppalVolumn,
              float* pfMaxLast, float* pfMinLast, float* pfMaxChangeBid, float* pfMaxOpenAsked,
              float* pfMinLow, float* pfMaxHigh, LONG* plMaxVolumn, const char* pszSymbol,
              char* pszFirstDate, char* pszFirstTime, char* pszLastDate, char* pszLastTime,
              char** ppachDayDate);

// One zeroed block of 5 * (n + 1) floats (last, change/bid, open/asked, high and low begin at
// float 0, n, 2n, 3n, 4n) and one of n + 1 volumes. Returns 0 and sets nothing when n is not
// positive, the sizes overflow, or a block cannot be had (the diagnostic is written).
int MemAllocQuote(float** ppafLast, float** ppafChangeBid, float** ppafOpenAsked, float** ppafHigh,
                  float** ppafLow, LONG** ppalVolumn, LONG lDays);

// The moving average over `period` days of the lNumOfLines last prices: lDays - period
// elements, element i the mean of days i to i + period - 1. Returns 1 with *ppafXDayAvg the
// new block (the block it held before is released) and lXDayAvgPeriod set to `period`, or 0
// with *ppafXDayAvg and lXDayAvgPeriod unchanged.
int XDayAvg(HWND hwnd, LONG lDays, const float* pafLastPrices, float** ppafXDayAvg);
