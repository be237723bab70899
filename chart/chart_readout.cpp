#include "chart_readout.h"

#include <algorithm>
#include <cstdint>

namespace {

using std::int64_t;

// n / d rounded to the nearest whole number, halves away from zero; d > 0.
int64_t RoundedQuotient(int64_t n, int64_t d) {
    return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
}

} // namespace

LONG FitPageX(const FITTRANSFORM* pft, LONG xWorld) {
    const int64_t llScaled =
        static_cast<int64_t>(pft->fxScale) * (static_cast<int64_t>(xWorld) - pft->ptlCenter.x);
    return static_cast<LONG>(RoundedQuotient(llScaled, 65536) + pft->ptlCenter.x + pft->ptlShift.x);
}

LONG FitWorldX(const FITTRANSFORM* pft, LONG xPage) {
    if (pft->fxScale <= 0)
        return pft->ptlCenter.x;
    const int64_t llOffset =
        static_cast<int64_t>(xPage) - pft->ptlShift.x - static_cast<int64_t>(pft->ptlCenter.x);
    return static_cast<LONG>(RoundedQuotient(llOffset * 65536, pft->fxScale) + pft->ptlCenter.x);
}

LONG DayAtPageX(const FITTRANSFORM* pft, const CHARTGEOMETRY* pcg, LONG xPage) {
    const LONG lLast = pcg->lDays - 1;
    if (lLast < 0 || pcg->dx < 1)
        return 0;
    const int64_t llGuess = RoundedQuotient(FitWorldX(pft, xPage), pcg->dx) - 1;
    LONG lDay = static_cast<LONG>(std::clamp<int64_t>(llGuess, 0, lLast));
    // The world x is rounded: the neighbours may be drawn nearer the pointer.
    auto distance = [&](LONG i) {
        const int64_t d = static_cast<int64_t>(FitPageX(pft, DayX(pcg, i))) - xPage;
        return d < 0 ? -d : d;
    };
    for (LONG i : {lDay - 1, lDay + 1})
        if (i >= 0 && i <= lLast && distance(i) < distance(lDay))
            lDay = i;
    return lDay;
}
