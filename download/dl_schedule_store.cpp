/*
 * Stores the schedule in the settings profile, one text per entry under the keys "1", "2" and so
 * on, and reads it back at start. An entry's text has six fields parted by tabs: moment, repeat
 * rule, the rule's time of day, key file, program path and follow-up command. DLEntryText and
 * DLEntryFromText are each other's counterpart and must change together. Loading checks each text,
 * brings overdue entries up to date, and saves again when the table no longer matches what was
 * stored.
 */
#include "dl_schedule_store.h"

#include "dl_time.h"
#include "parm.h"
#include "pmwin.h"
#include "profile_keys.h"
#include "profile_session.h"
#include "text_copy.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr PCSZ pszStoreTitle = "Quotara Schedule";
// The number of fields DLEntryText joins; a text with more or fewer is refused.
constexpr std::size_t cFields = 6;

// Makes a text fit for a tab-separated field: a tab becomes \t and a backslash is doubled, so each
// tab left in the stored text is a separator. SplitFields undoes it.
std::string Escaped(PCSZ psz) {
    std::string str;
    for (; *psz; psz++) {
        if (*psz == '\t')
            str += "\\t";
        else if (*psz == '\\')
            str += "\\\\";
        else
            str += *psz;
    }
    return str;
}

// The fields of a text, unescaped; 0 for a lone backslash or an unknown escape.
BOOL SplitFields(const std::string& strText, std::vector<std::string>* pastr) {
    // Starts with one empty field, so an empty text gives one field and five tabs give six, empty
    // ones included.
    pastr->assign(1, std::string());
    for (std::size_t i = 0; i < strText.size(); i++) {
        const char ch = strText[i];
        if (ch == '\t') {
            pastr->emplace_back();
        } else if (ch == '\\') {
            if (i + 1 == strText.size())
                return 0;
            // Steps over the escaped character too, so the second backslash of a pair does not
            // start a new escape.
            const char chNext = strText[++i];
            if (chNext == 't')
                pastr->back() += '\t';
            else if (chNext == '\\')
                pastr->back() += '\\';
            else
                return 0;
        } else {
            pastr->back() += ch;
        }
    }
    return 1;
}

// Digits only, 1 to cchMax of them, into psz (cb bytes).
BOOL TakeNumber(const std::string& str, std::size_t cchMax, CHAR* psz, std::size_t cb) {
    if (str.empty() || str.size() > cchMax || str.size() >= cb)
        return 0;
    for (char ch : str)
        if (ch < '0' || ch > '9')
            return 0;
    CopyText(psz, cb, str.c_str());
    return 1;
}

// "MM/DD/YYYY HH:MM" into the entry's five texts.
BOOL TakeMoment(const std::string& str, PDLSCHEDULE pdl) {
    const std::size_t iSlash1 = str.find('/');
    const std::size_t iSlash2 = str.find('/', iSlash1 == std::string::npos ? 0 : iSlash1 + 1);
    const std::size_t iBlank = str.find(' ');
    const std::size_t iColon = str.find(':');
    // The marks must stand in this order, or the lengths computed below would wrap around.
    if (iSlash1 == std::string::npos || iSlash2 == std::string::npos ||
        iBlank == std::string::npos || iColon == std::string::npos ||
        !(iSlash1 < iSlash2 && iSlash2 < iBlank && iBlank < iColon))
        return 0;
    // In "03/09/2025 07:30" the marks are at 2, 5, 10 and 13, which gives "03", "09", "2025", "07"
    // and "30". Only digits and lengths are checked here; whether the date exists is left to
    // SetDLMoment.
    return TakeNumber(str.substr(0, iSlash1), 2, pdl->szMonth, sizeof pdl->szMonth) &&
           TakeNumber(str.substr(iSlash1 + 1, iSlash2 - iSlash1 - 1), 2, pdl->szDay,
                      sizeof pdl->szDay) &&
           TakeNumber(str.substr(iSlash2 + 1, iBlank - iSlash2 - 1), 4, pdl->szYear,
                      sizeof pdl->szYear) &&
           TakeNumber(str.substr(iBlank + 1, iColon - iBlank - 1), 2, pdl->szHour,
                      sizeof pdl->szHour) &&
           TakeNumber(str.substr(iColon + 1), 2, pdl->szMinute, sizeof pdl->szMinute);
}

// "HH:MM" of the rule's time of day.
BOOL TakeRuleTime(const std::string& str, PDLSCHEDULE pdl) {
    CHAR szHour[3], szMinute[3];
    const std::size_t iColon = str.find(':');
    if (iColon == std::string::npos ||
        !TakeNumber(str.substr(0, iColon), 2, szHour, sizeof szHour) ||
        !TakeNumber(str.substr(iColon + 1), 2, szMinute, sizeof szMinute))
        return 0;
    const int iHour = std::atoi(szHour), iMinute = std::atoi(szMinute);
    // Checked here because SetDLMoment looks at the entry's own hour and minute, not at those of
    // the rule.
    if (iHour > 23 || iMinute > 59)
        return 0;
    pdl->uchRuleHour = static_cast<UCHAR>(iHour);
    pdl->uchRuleMinute = static_cast<UCHAR>(iMinute);
    return 1;
}

// A text field that fits the entry's buffer as the dialog's limit lets it.
BOOL TakeText(const std::string& str, std::size_t cchMax, CHAR* psz, std::size_t cb) {
    // A zero character inside the string would end the copy early and shorten the text unnoticed,
    // so it is refused.
    if (str.size() > cchMax || str.size() >= cb || str.find('\0') != std::string::npos)
        return 0;
    CopyText(psz, cb, str.c_str());
    return 1;
}

// The key follows the place in the table, not the entry: place 0 is "1". An entry added in front
// therefore moves the later ones to other keys.
std::string KeyName(USHORT usIndex) {
    return std::to_string(usIndex + 1);
}

void ShowDropped(HWND hwndOwner, PCSZ pszHead, const std::vector<std::string>& astrNames) {
    if (astrNames.empty())
        return;
    std::string strText = pszHead;
    for (const std::string& str : astrNames)
        strText += "\n" + str;
    WinMessageBox(HWND_DESKTOP, hwndOwner, strText.c_str(), pszStoreTitle, 0,
                  MB_OK | MB_WARNING | MB_MOVEABLE);
}

// What the user knows an unreadable entry by: its key and the start of its text.
std::string BadEntryName(const std::string& strKey, const std::string& strText) {
    std::string strShown;
    // Tabs become blanks and other control characters question marks, so that the entry stays on
    // one line of the message.
    for (char ch : strText.substr(0, 60))
        strShown += ch == '\t' ? ' ' : (static_cast<unsigned char>(ch) < 0x20 ? '?' : ch);
    return strKey + ": " + strShown;
}

std::string RowName(const DLSCHEDULE& dl) {
    CHAR szRow[CCHDLKEYFILE + 64];
    DLListingRowText(dl.lTime, dl.szKeyFile, dl.uchRepeat, szRow, sizeof szRow);
    return szRow;
}

} // namespace

std::string DLEntryText(const DLSCHEDULE* pdl) {
    CHAR szMoment[32], szRuleTime[8];
    // The values the moment was made of, as the dialog read them.
    std::snprintf(szMoment, sizeof szMoment, "%02u/%02u/%04u %02u:%02u", pdl->uchMonth % 100u,
                  pdl->uchDay % 100u, pdl->usYear % 10000u, pdl->uchHour % 100u,
                  pdl->uchMinute % 100u);
    std::snprintf(szRuleTime, sizeof szRuleTime, "%02u:%02u", pdl->uchRuleHour % 100u,
                  pdl->uchRuleMinute % 100u);
    PCSZ pszRule = DLRepeatName(pdl->uchRepeat);
    // The last three fields hold free text and so need escaping. The key file C:\KEYS is stored as
    // C:\\KEYS.
    return std::string(szMoment) + "\t" + (pszRule ? pszRule : "") + "\t" + szRuleTime + "\t" +
           Escaped(pdl->szKeyFile) + "\t" + Escaped(pdl->szPath) + "\t" + Escaped(pdl->szCmd);
}

// Works straight on *pdl, so after a 0 the entry may be half filled and must not be used. *ppszWhy
// is set only on failure.
BOOL DLEntryFromText(const std::string& strText, PDLSCHEDULE pdl, PCSZ* ppszWhy) {
    // Clears what an earlier entry left, as LoadDLSchedule reads them all into the same record.
    std::memset(pdl, 0, sizeof *pdl);
    std::vector<std::string> astr;
    if (!SplitFields(strText, &astr) || astr.size() != cFields) {
        *ppszWhy = "not six fields";
        return 0;
    }
    if (!TakeMoment(astr[0], pdl)) {
        *ppszWhy = "no date and time";
        return 0;
    }
    if (!DLRepeatFromName(astr[1].c_str(), &pdl->uchRepeat)) {
        *ppszWhy = "no repeat rule";
        return 0;
    }
    if (!TakeRuleTime(astr[2], pdl)) {
        *ppszWhy = "no time of day for its rule";
        return 0;
    }
    // The path is held to 127 characters although its buffer is larger.
    if (!TakeText(astr[3], CCHDLKEYFILE - 1, pdl->szKeyFile, sizeof pdl->szKeyFile) ||
        !TakeText(astr[4], 127, pdl->szPath, sizeof pdl->szPath) ||
        !TakeText(astr[5], CCHDLCMD - 1, pdl->szCmd, sizeof pdl->szCmd)) {
        *ppszWhy = "a field too long";
        return 0;
    }
    // Last, because it needs the five texts TakeMoment filled; it sets the number fields and
    // lTime, the key AddDLSchedule sorts by.
    if (!SetDLMoment(pdl)) {
        *ppszWhy = "ERROR_TS_DATETIME: the date and time do not exist";
        return 0;
    }
    return 1;
}

// Makes the profile section equal to the table. When the first of three entries is gone, "1" and
// "2" get the texts of the entries that moved up, and "3" is deleted by the second loop.
void SaveDLSchedule(void) {
    HINI hini = OpenSettingsProfile(Parm.hab, pszStoreTitle);
    if (!hini)
        return;
    // Each write replaces the file: only what changed is written.
    for (USHORT i = 0; i < usNumOfDLSchedule; i++) {
        const std::string strKey = KeyName(i), strText = DLEntryText(&setDL[i]);
        std::string strStored;
        if (!QueryProfileWholeText(hini, pszAppSchedule, strKey.c_str(), &strStored) ||
            strStored != strText)
            PrfWriteProfileString(hini, pszAppSchedule, strKey.c_str(), strText.c_str());
    }
    // Keys of entries that are gone, and any key the table does not write.
    for (const std::string& strKey : QueryProfileKeys(hini, pszAppSchedule)) {
        BOOL fWritten = 0;
        for (USHORT i = 0; i < usNumOfDLSchedule && !fWritten; i++)
            fWritten = strKey == KeyName(i);
        if (!fWritten)
            PrfWriteProfileString(hini, pszAppSchedule, strKey.c_str(), nullptr);
    }
    CloseSettingsProfile(hini, pszStoreTitle);
}

// Adds to what setDL already holds without emptying it, so entries already in the table would be
// reported as duplicates. Each stored key ends in one of three ways: added, dropped as missed, or
// dropped as bad with a reason.
void LoadDLSchedule(HWND hwndOwner, LONGLONG lNow) {
    HINI hini = OpenSettingsProfile(Parm.hab, pszStoreTitle);
    if (!hini)
        return;
    std::vector<std::string> astrBad, astrMissed;
    BOOL fChanged = 0;
    static DLSCHEDULE dl; // main thread only; too large for a small stack
    for (const std::string& strKey : QueryProfileKeys(hini, pszAppSchedule)) {
        std::string strText;
        // The reason that stands when the value itself cannot be read; DLEntryFromText replaces it
        // when it refuses the text.
        PCSZ pszWhy = "not a text";
        BOOL fTaken = QueryProfileWholeText(hini, pszAppSchedule, strKey.c_str(), &strText) &&
                      DLEntryFromText(strText, &dl, &pszWhy);
        if (fTaken && dl.lTime < lNow) {
            if (dl.uchRepeat != DLREPEAT_ONCE) {
                // Reckoned from the rule's time of day, not from the entry's own hour, which a
                // daylight-saving gap may have shifted.
                const LONGLONG lLatest =
                    LatestDLMoment(dl.uchRuleHour, dl.uchRuleMinute, dl.uchRepeat, dl.lTime, lNow);
                if (lLatest != dl.lTime) {
                    dl.lTime = lLatest;
                    // Texts and number fields must follow the new moment, or the next save would
                    // write the old date.
                    SetDLTextsFromMoment(&dl);
                    fChanged = 1;
                }
            } else if (lNow - dl.lTime >= DLCATCHUP_WINDOW_S) {
                astrMissed.push_back(RowName(dl));
                std::fprintf(stderr,
                             "Scheduled download dropped: missed by more than 12 hours: %s\n",
                             astrMissed.back().c_str());
                fChanged = 1;
                // Goes on to the next key, so a missed entry is not listed as unreadable too.
                continue;
            }
        }
        if (fTaken) {
            // A repeating entry moved to a new moment can meet one already in the table; it is
            // then dropped as a duplicate.
            switch (AddDLSchedule(&Parm, &dl)) {
            case DLADD_ADDED:
                // Continues the loop over the keys, while the two breaks lead on to the report of
                // a dropped entry.
                continue;
            case DLADD_DUPLICATE:
                pszWhy = "Error: Duplicate schedule";
                break;
            case DLADD_FULL:
                pszWhy = "OUT_OF_LIMIT: more than 64 entries";
                break;
            }
        }
        astrBad.push_back(BadEntryName(strKey, strText));
        std::fprintf(stderr, "%s: [%s] %s dropped: %s\n", pszProfileName, pszAppSchedule,
                     strKey.c_str(), pszWhy);
        fChanged = 1;
    }
    // Closed before the messages wait for the user and before SaveDLSchedule opens the profile
    // again.
    CloseSettingsProfile(hini, pszStoreTitle);
    ShowDropped(hwndOwner,
                "These scheduled downloads could not be read and were dropped:", astrBad);
    ShowDropped(hwndOwner,
                "These scheduled downloads were missed by more than 12 hours and were "
                "dropped:",
                astrMissed);
    // Saving removes the keys of dropped entries and numbers the rest without gaps, so the same
    // entries are not reported at the next start.
    if (fChanged)
        SaveDLSchedule();
}
