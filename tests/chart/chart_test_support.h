// Shared set-up of the stock chart tests: the host started once, the track lock, the screen
// pinned at 96 dpi, a recorded presentation space on no device, and a track put straight
// into the series globals (the charts only read them). Lines are read back as from-to pairs.
#pragma once

#include "doscalls.h"
#include "draw_inputs.h"
#include "pmgpi.h"
#include "pmwin.h"
#include "recording.h"
#include "resolution_pin.h"
#include "track_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

inline bool operator==(const POINTL& a, const POINTL& b) {
    return a.x == b.x && a.y == b.y;
}
inline void PrintTo(const POINTL& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}

namespace chart_test {

using testkit::Primitive;

// One day of a track: last, high, low, volume.
struct Day {
    float last, high, low;
    LONG volume;
};

struct Track {
    std::vector<float> last, high, low, average;
    std::vector<LONG> volume;
    float max_last = 0, min_last = 0, max_high = 0, min_low = 0;
    LONG max_volume = 0;
    LONG average_period = 0;
    std::string symbol = "IBM", first_date = "01/03/1994", last_date = "03/28/1994";
};

// Extremes as the loader forms them (strictly greater or smaller than the first day's), and
// the mean of days i to i + period - 1 as element i of the average.
inline Track make_track(const std::vector<Day>& days, LONG period) {
    Track t;
    for (const Day& d : days) {
        t.last.push_back(d.last);
        t.high.push_back(d.high);
        t.low.push_back(d.low);
        t.volume.push_back(d.volume);
    }
    t.max_last = t.min_last = days[0].last;
    t.max_high = days[0].high;
    t.min_low = days[0].low;
    t.max_volume = days[0].volume;
    for (const Day& d : days) {
        if (d.last > t.max_last)
            t.max_last = d.last;
        if (d.last < t.min_last)
            t.min_last = d.last;
        if (d.high > t.max_high)
            t.max_high = d.high;
        if (d.low < t.min_low)
            t.min_low = d.low;
        if (d.volume > t.max_volume)
            t.max_volume = d.volume;
    }
    const LONG n = static_cast<LONG>(days.size());
    t.average_period = period;
    for (LONG i = 0; i + period <= n - 1 && period > 0; ++i) {
        float sum = 0;
        for (LONG j = i; j < i + period; ++j)
            sum += t.last[j];
        t.average.push_back(sum / static_cast<float>(period));
    }
    return t;
}

// n days rising from `from` by `step`, highs and lows half a unit around, volumes 1000 + i.
inline std::vector<Day> rising_days(int n, float from, float step) {
    std::vector<Day> days;
    for (int i = 0; i < n; ++i) {
        const float last = from + step * static_cast<float>(i);
        days.push_back({last, last + 0.5f, last - 0.5f, 1000 + i});
    }
    return days;
}

struct Segment {
    POINTL from, to;
    LONG color, line_type;
};

class ChartTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static const HAB hab = WinInitialize(0);
        ASSERT_NE(hab, 0u) << "the host did not start (QT_QPA_PLATFORM=offscreen?)";
        if (hmtxsemTrackData == 0) {
            ASSERT_EQ(DosCreateMutexSem(nullptr, &hmtxsemTrackData, 0, FALSE), NO_ERROR);
        }
    }
    ChartTest() {
        const SIZEL page{0, 0};
        m_hps = GpiCreatePS(0, 0, &page, PU_PELS | GPIF_DEFAULT | GPIT_MICRO | GPIA_NOASSOC);
        m_recording = std::make_unique<testkit::Recording>(m_hps);
    }
    ~ChartTest() override {
        m_recording.reset();
        GpiDestroyPS(m_hps);
        pafLast = pafHigh = pafLow = pafXDayAvg = nullptr;
        palVolumn = nullptr;
        lNumOfLines = 0;
        lXDayAvgPeriod = 0;
        period = DEFAULT_PERIOD;
    }

    // Puts the track into the series globals; it must outlive the drawing.
    void load(Track& t) {
        lNumOfLines = static_cast<LONG>(t.last.size());
        pafLast = t.last.data();
        pafHigh = t.high.data();
        pafLow = t.low.data();
        palVolumn = t.volume.data();
        pafXDayAvg = t.average.empty() ? nullptr : t.average.data();
        lXDayAvgPeriod = t.average.empty() ? 0 : t.average_period;
        fMaxLast = t.max_last;
        fMinLast = t.min_last;
        fMaxHigh = t.max_high;
        fMinLow = t.min_low;
        lMaxVolumn = t.max_volume;
        std::snprintf(szSymbolShow, CB_SYMBOL, "%s", t.symbol.c_str());
        std::snprintf(szFirstDate, CB_DATE, "%s", t.first_date.c_str());
        std::snprintf(szLastDate, CB_DATE, "%s", t.last_date.c_str());
    }

    // The chart drawn as DoDraw starts it: in black.
    template <typename Chart> BOOL draw(Chart chart) {
        GpiSetColor(m_hps, CLR_BLACK);
        return chart(m_hps, &m_inputs);
    }

    // Every Move + Line pair, in drawing order.
    std::vector<Segment> segments() const {
        std::vector<Segment> result;
        for (const Primitive& p : m_recording->primitives())
            if (p.kind == Primitive::Kind::Line && p.points.size() == 2)
                result.push_back({p.points[0], p.points[1], p.color, p.line_type});
        return result;
    }
    std::vector<Primitive> polylines() const {
        return m_recording->of_kind(Primitive::Kind::PolyLine);
    }
    std::vector<Primitive> texts() const { return m_recording->of_kind(Primitive::Kind::Text); }
    // Segments of one colour, from (x, y1) to (x, y2) with y1 < y2 or y1 > y2: vertical ones.
    std::vector<Segment> vertical(LONG color) const {
        std::vector<Segment> result;
        for (const Segment& s : segments())
            if (s.color == color && s.from.x == s.to.x)
                result.push_back(s);
        return result;
    }

    // The line height the layer gives the default chart face for a volume band of `band`:
    // a 10-point box at 96 dpi, ((10 << 16) / 72) x 96 = 873792, scaled by (873 x B) x 16.
    LONG default_face_height(LONG band) const {
        const SIZEL page{0, 0};
        const HPS hps = GpiCreatePS(0, 0, &page, PU_PELS | GPIT_MICRO | GPIA_NOASSOC);
        FATTRS fat{};
        fat.usRecordLength = sizeof fat;
        std::strcpy(fat.szFacename, "Helvetica");
        fat.fsFontUse = FATTR_FONTUSE_OUTLINE;
        GpiCreateLogFont(hps, nullptr, 1, &fat);
        GpiSetCharSet(hps, 1);
        const SIZEF box{873 * band * 16, 873 * band * 16};
        GpiSetCharBox(hps, &box);
        FONTMETRICS fm{};
        GpiQueryFontMetrics(hps, sizeof fm, &fm);
        GpiDestroyPS(hps);
        return fm.lMaxBaselineExt;
    }

    // The four volume labels, texts()[first] on: their texts and baselines, right-aligned on
    // one edge, the widest starting at the label column x_label.
    void expect_volume_labels(std::size_t first,
                              const std::vector<std::pair<std::string, LONG>>& expected,
                              LONG x_label) const {
        const auto seen = texts();
        ASSERT_GE(seen.size(), first + expected.size());
        LONG leftmost = seen[first].points[0].x;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Primitive& label = seen[first + i];
            EXPECT_EQ(label.text, expected[i].first);
            EXPECT_EQ(label.points[0].y, expected[i].second) << expected[i].first;
            EXPECT_EQ(label.text_box.xRight, seen[first].text_box.xRight) << expected[i].first;
            leftmost = std::min(leftmost, label.points[0].x);
        }
        EXPECT_EQ(leftmost, x_label);
    }

    testkit::ResolutionPin m_pin{96};
    HPS m_hps = 0;
    std::unique_ptr<testkit::Recording> m_recording;
    DRAWINPUTS m_inputs{};
};

} // namespace chart_test
