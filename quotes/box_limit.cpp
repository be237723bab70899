/*
 * Counts one kind's messages in cSeen to choose between box and standard error, then reports the
 * excess once at the end.
 */
#include "box_limit.h"

#include "track_file.h"

#include <cstdio>

void ShowLimitedBox(BOXLIMIT* pLimit, const char* pszText) {
    // The count includes this message: the third still gets a box, the fourth does not.
    if (++pLimit->cSeen <= BOXES_PER_KIND) {
        ShowQuoteBox(pLimit->hwndOwner, pszText, pLimit->pszCaption, pLimit->flIcon);
        return;
    }
    if (pLimit->pszCaption)
        std::fprintf(stderr, "%s: %s\n", pLimit->pszCaption, pszText);
    else
        std::fprintf(stderr, "%s\n", pszText);
}

void EndLimitedBoxes(BOXLIMIT* pLimit) {
    if (pLimit->cSeen <= BOXES_PER_KIND)
        return;
    char szText[CB_LINE + 128];
    std::snprintf(szText, sizeof szText,
                  "%s - %ld more lines were dropped the same way; standard error lists them.",
                  pLimit->pszKind, pLimit->cSeen - BOXES_PER_KIND);
    ShowQuoteBox(pLimit->hwndOwner, szText, pLimit->pszCaption, pLimit->flIcon);
    // With cSeen at 10 the box reports 7; zeroing it keeps a repeated call silent.
    pLimit->cSeen = 0;
}
