// The readout of the day under the pointer on a shown chart: which day is drawn nearest a
// page x, found through the very view matrix the chart is drawn with (so the day named is
// the one under the pointer, pel for pel, on any window size), and the text that describes
// that day. It leaves the window that shows the text to the main window. Any thread; the
// readout text takes hmtxsemTrackData for at most 1 ms.
#pragma once

#include "chart_geometry.h"
#include "draw_inputs.h"
#include "pmtypes.h"

#include <cstddef>

// The day (0 to N - 1) whose position X(i) = dx (i + 1) the view matrix of hpsFit puts
// nearest page x, clamped to the first and last days; -1 when there are no days or the
// matrix cannot be inverted.
LONG DayAtPageX(HPS hpsFit, const CHARTGEOMETRY* pcg, LONG xPage);

// Room for the longest readout text.
constexpr std::size_t CB_READOUT = 160;

// Where the readout of a day may lie on the page, all in page units: the day's x, the
// heights between which a line across both panels marks it (the top of the price panel and
// the volume base line), and the box the chart's title fills.
struct READOUTPLACE {
    LONG xDay;
    LONG yPanelsBottom;
    LONG yPanelsTop;
    RECTL rclTitle;
};

// The readout of the day under page x of picture ulPicture (231 the closing chart, 233 the
// full chart) when hpsFit holds its fit: lines joined by '\n', the date; the high and low
// (full chart only) and the close; the volume; and the moving average of that day where
// one exists. Returns READOUT_SHOWN with the text, READOUT_NONE when the picture is no chart
// or no track is loaded, READOUT_BUSY when the track lock is busy (the text is empty for both).
// With pdi and pplace given, a shown readout also gives its place, the title measured in the
// chart font of *pdi on hpsFit.
constexpr LONG READOUT_BUSY = -1;
constexpr LONG READOUT_NONE = 0;
constexpr LONG READOUT_SHOWN = 1;
LONG ChartReadout(HPS hpsFit, ULONG ulPicture, LONG xPage, char* pszText, std::size_t cbText,
                  const DRAWINPUTS* pdi = nullptr, READOUTPLACE* pplace = nullptr);
