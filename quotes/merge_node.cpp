/*
 * Turns record lines into list nodes and keeps one node per date, newest first. A line passes
 * through SplitRecordKey and GetANode into a node, and InsertNode then compares FixDate's
 * year-first key with the keys of the nodes already placed. UsualDateDay and UsualDayKey give the
 * same key as a number and back, for callers that sort without nodes.
 */
#include "merge_node.h"

#include "block_release.h"
#include "doscalls.h"
#include "pmwin.h"
#include "quote_text.h"
#include "track_file.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

// Cuts the date at its slashes and joins the pieces year first without padding or checking digits:
// "03/07/1998" becomes "1998/03/07". Text after the third piece is ignored.
int FixDate(const char* pszDate, char* pszKey) {
    char aszPiece[3][CB_DATE_PIECE];
    const char* pszCursor = pszDate;
    for (auto& szPiece : aszPiece) {
        TEXTSPAN span;
        if (!NextToken(&pszCursor, '/', &span) ||
            !CopyText(szPiece, CB_DATE_PIECE, span.pch, span.cch))
            return 0;
    }
    // "%s/%s/%s" of year, month and day; each piece fits, so the key does.
    char* p = pszKey;
    for (int i : {2, 0, 1}) {
        const std::size_t cch = std::strlen(aszPiece[i]);
        std::memcpy(p, aszPiece[i], cch);
        p += cch;
        *p++ = '/';
    }
    // Each piece was followed by a slash; the last one becomes the terminator.
    p[-1] = '\0';
    return 1;
}

int UsualDateDay(const char* pchDate, unsigned cchDate, ULONG* pulDay) {
    // The length is tested first because the field need not be terminated, so nothing past it may
    // be read.
    if (cchDate != 10 || pchDate[2] != '/' || pchDate[5] != '/')
        return 0;
    ULONG ulDay = 0;
    // Reads the year digits, then month, then day: "03/07/1998" gives 19980307. Ranges are not
    // checked, so "99/99/1998" also has a number.
    for (int i : {6, 7, 8, 9, 0, 1, 3, 4}) {
        // Characters below '0' wrap to large unsigned values, so the one comparison rejects them
        // too.
        const unsigned uDigit = static_cast<unsigned char>(pchDate[i]) - '0';
        if (uDigit > 9)
            return 0;
        ulDay = ulDay * 10 + uDigit;
    }
    *pulDay = ulDay;
    return 1;
}

void UsualDayKey(ULONG ulDay, char* pszKey) {
    std::snprintf(
        pszKey, CB_SORTKEY, "%04lu/%02lu/%02lu", static_cast<unsigned long>(ulDay / 10000),
        static_cast<unsigned long>(ulDay / 100 % 100), static_cast<unsigned long>(ulDay % 100));
}

int SplitRecordKey(const char* pszRecord, char* pszDate, char* pszTime) {
    const char* p = pszRecord;
    TEXTSPAN date, time;
    if (!NextToken(&p, ',', &date) || !NextToken(&p, ',', &time))
        return 0;
    return CopyText(pszDate, CB_NODE_DATE, date.pch, date.cch) &&
           CopyText(pszTime, CB_NODE_TIME, time.pch, time.cch);
}

int GetANode(const char* pszRecord, PQUOTENODE* ppNode) {
    char szDate[CB_NODE_DATE], szTime[CB_NODE_TIME];
    if (!SplitRecordKey(pszRecord, szDate, szTime))
        return 0;
    PVOID pv = nullptr;
    const APIRET rc = DosAllocMem(&pv, sizeof(QUOTENODE), PAG_COMMIT | PAG_READ | PAG_WRITE);
    if (rc != NO_ERROR) {
        std::printf("DosAllocMem error: return code = %ld\n", static_cast<long>(rc));
        return 0;
    }
    PQUOTENODE pNode = static_cast<PQUOTENODE>(pv);
    pNode->next = pNode->prev = nullptr;
    CopyText(pNode->szRecord, CB_NODE_RECORD, pszRecord);
    // SplitRecordKey has already limited both texts to these buffer sizes.
    std::strcpy(pNode->szDate, szDate);
    std::strcpy(pNode->szTime, szTime);
    *ppNode = pNode;
    return 1;
}

void FreeANode(PQUOTENODE pNode) {
    FreeBlock(pNode, nullptr);
}

void ShowWrongDate(const char* pszDate) {
    char szText[CB_NODE_DATE + 64];
    std::snprintf(szText, sizeof szText, "Error: Wrong date format - %s.", pszDate);
    ShowQuoteBox(HWND_DESKTOP, szText, "InsertNode", MB_ERROR);
}

// Walks from the newest node to the first whose key is not greater: an older one gets the new node
// in front of it, an equal one is merged, and reaching the end appends at the tail.
int InsertNode(PQUOTENODE* ppTail, PQUOTENODE* ppHead, PQUOTENODE pNode, LONG* plCount) {
    char szKey[CB_SORTKEY], szNodeKey[CB_SORTKEY];
    // Checked before the list or the node is touched, so a refusal leaves both as they were.
    if (!FixDate(pNode->szDate, szKey)) {
        ShowWrongDate(pNode->szDate);
        return 0;
    }
    pNode->next = pNode->prev = nullptr;
    if (!*ppHead) {
        *ppHead = *ppTail = pNode;
        *plCount = 1;
        return 1;
    }
    for (PQUOTENODE pAt = *ppHead; pAt; pAt = pAt->next) {
        // Keys in the list were valid when they were placed.
        FixDate(pAt->szDate, szNodeKey);
        const int iCompare = std::strcmp(szNodeKey, szKey);
        if (iCompare > 0)
            continue;
        if (iCompare < 0) {
            pNode->next = pAt;
            pNode->prev = pAt->prev;
            if (pAt->prev)
                pAt->prev->next = pNode;
            else
                *ppHead = pNode;
            pAt->prev = pNode;
            ++*plCount;
            return 1;
        }
        // Strictly less, so on equal times the earlier node stays. A later time overwrites the
        // texts in place, which keeps the links and the count unchanged.
        if (std::strcmp(pAt->szTime, pNode->szTime) < 0) {
            std::strcpy(pAt->szRecord, pNode->szRecord);
            std::strcpy(pAt->szDate, pNode->szDate);
            std::strcpy(pAt->szTime, pNode->szTime);
        }
        // The caller must not use pNode after a return of 1, since it may have been released here.
        FreeANode(pNode);
        return 1;
    }
    pNode->prev = *ppTail;
    (*ppTail)->next = pNode;
    *ppTail = pNode;
    ++*plCount;
    return 1;
}
