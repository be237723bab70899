#include "show_dl_time.h"

#include "pmgpi.h"
#include "text_copy.h"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>

namespace {

constexpr LONG LCID_CHARTFONT = 1;

// localtime and asctime share static buffers; the draw and print threads may both draw.
std::mutex mtxTimeText;

// The asctime text of the moment, without its line feed; returns its length with it.
LONG DownloadTimeText(LONG lTime, CHAR* pszText, std::size_t cb) {
    std::lock_guard<std::mutex> lock(mtxTimeText);
    std::time_t t = lTime;
    const char* psz = std::asctime(std::localtime(&t));
    CopyText(pszText, cb, psz);
    LONG lLength = static_cast<LONG>(std::strlen(pszText));
    char* pchLineFeed = std::strchr(pszText, '\n');
    if (pchLineFeed)
        *pchLineFeed = '\0';
    return lLength;
}

} // namespace

BOOL ShowDLTime(HPS hps, const DRAWINPUTS* pdi) {
    if (pdi->lDownloadTime == 0)
        return 1;
    CHAR szTime[32];
    LONG lLength = DownloadTimeText(pdi->lDownloadTime, szTime, sizeof szTime);
    if (pdi->wi.cxClient <= 100 || pdi->wi.cyClient <= 100)
        return 1;

    BOOL fFontSelected = 0;
    LONG lMatch = GpiCreateLogFont(hps, nullptr, LCID_CHARTFONT, &pdi->fAttrs);
    if (lMatch == FONT_MATCH) {
        GpiSetCharSet(hps, LCID_CHARTFONT);
        fFontSelected = 1;
        if (pdi->fAttrs.fsFontUse & FATTR_FONTUSE_OUTLINE) {
            SIZEF sizfxHalf = {pdi->sizef.cx / 2, pdi->sizef.cy / 2};
            GpiSetCharBox(hps, &sizfxHalf);
        }
    } else if (lMatch != GPI_ERROR) {
        GpiDeleteSetId(hps, LCID_CHARTFONT); // a substitute is not used
    }

    // The width of the box is taken as its raw 16.16 value.
    std::int64_t llHalfWidth = (static_cast<std::int64_t>(lLength) * pdi->sizef.cx) / 2;
    POINTL ptl = {static_cast<LONG>(-(llHalfWidth / 1000 / 300)), pdi->wi.cySquare / 16};
    GpiSetColor(hps, CLR_DARKRED);
    GpiCharStringAt(hps, &ptl, static_cast<LONG>(std::strlen(szTime)), szTime);
    GpiSetColor(hps, CLR_DEFAULT);
    if (fFontSelected) {
        GpiSetCharSet(hps, 0);
        GpiDeleteSetId(hps, LCID_CHARTFONT);
    }
    return 1;
}
