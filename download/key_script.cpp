/*
 * Turns a key file into the one string of keys that a download pastes. ReadKeyStrokes reads the
 * bytes, ParseKeyFile cuts them into the rows of aachKeyStrokes, and BuildKeyScript joins the rows
 * in szKeyScript; the first refusal ends the chain. A read starts by wiping these globals and
 * wipes them again when parsing or building fails, so afterwards they hold either a complete
 * script or none.
 */
#include "key_script.h"

#include "doscalls.h"
#include "dosreadfile.h"
#include "paths.h"
#include "pmwin.h"

#include <cstdio>
#include <cstring>

CHAR aachKeyStrokes[MAXKEYLINES][CCHKEYLINE];
USHORT usNumOfLines;
CHAR szKeyScript[MAXKEYSCRIPT + 1];
// An empty file still gives a script of length 1, the lone Enter, so -1 cannot be confused with a
// file that was read.
LONG cchKeyScript = -1;

namespace {

// Any larger file makes a script of more than MAXKEYSCRIPT characters: every byte read is
// typed, and each line end (one or two bytes) becomes two keys at most.
constexpr std::size_t CBMAXKEYFILE = 2 * MAXKEYSCRIPT + 2;

} // namespace

// The volatile writes matter: a compiler may drop plain stores to a buffer that is not read again.
void WipeMemory(void* pv, std::size_t cb) {
    volatile unsigned char* pb = static_cast<volatile unsigned char*>(pv);
    while (cb-- > 0)
        *pb++ = 0;
}

KEYFILERESULT ParseKeyFile(const char* pchData, std::size_t cb,
                           CHAR aachLines[MAXKEYLINES][CCHKEYLINE], USHORT* pusLines) {
    *pusLines = 0;
    if (std::memchr(pchData, '\0', cb) != nullptr)
        return KEYFILE_ZEROBYTE;
    std::size_t i = 0;
    USHORT usLines = 0;
    while (i < cb) {
        // Tested only while bytes remain, so a file of exactly 64 lines passes and the first byte
        // of a 65th refuses it.
        if (usLines == MAXKEYLINES) {
            WipeMemory(aachLines, sizeof(CHAR) * MAXKEYLINES * CCHKEYLINE);
            return KEYFILE_REFUSED;
        }
        CHAR* pszLine = aachLines[usLines];
        std::size_t cch = 0;
        // A longer line runs on in the next row: 300 characters fill one row with 255 and the next
        // with 45. A carriage return without a line feed stays an ordinary key.
        while (i < cb && cch < CCHKEYLINE - 1) {
            char ch = pchData[i];
            if (ch == '\r' && i + 1 < cb && pchData[i + 1] == '\n') {
                i++; // a CR LF pair reads as one line feed
                ch = '\n';
            }
            pszLine[cch++] = ch;
            i++;
            if (ch == '\n')
                break;
        }
        pszLine[cch] = '\0';
        usLines++;
    }
    *pusLines = usLines;
    return KEYFILE_OK;
}

LONG BuildKeyScript(const CHAR aachLines[MAXKEYLINES][CCHKEYLINE], USHORT usLines, CHAR* pszScript,
                    std::size_t cb) {
    if (cb < MAXKEYSCRIPT + 1 || usLines > MAXKEYLINES) {
        if (cb > 0)
            pszScript[0] = '\0';
        return -1;
    }
    // With no line the script is Enter alone: one empty line.
    static const CHAR szNoLine[1] = "";
    const USHORT usParts = usLines == 0 ? 1 : usLines;
    std::size_t cch = 0;
    for (USHORT i = 0; i < usParts; i++) {
        PCSZ pszLine = usLines == 0 ? szNoLine : aachLines[i];
        const std::size_t cchLine = std::strlen(pszLine);
        // The 1 is the Enter added after each line. A single line of 127 characters makes exactly
        // 128 keys and fits; one of 128 is refused, and the part already joined is wiped.
        if (cch + cchLine + 1 > MAXKEYSCRIPT) {
            WipeMemory(pszScript, cch);
            pszScript[0] = '\0';
            return -1;
        }
        std::memcpy(pszScript + cch, pszLine, cchLine);
        cch += cchLine;
        pszScript[cch++] = '\r';
    }
    pszScript[cch] = '\0';
    return static_cast<LONG>(cch);
}

void ShowTooManyKeys(HWND hwndOwner) {
    WinMessageBox(HWND_DESKTOP, hwndOwner,
                  "Don't support more than 128 keys in this version of Quotara", "Quotara", 0,
                  MB_OK | MB_ERROR | MB_MOVEABLE);
}

void WipeKeyStrokes(void) {
    WipeMemory(aachKeyStrokes, sizeof aachKeyStrokes);
    usNumOfLines = 0;
    WipeMemory(szKeyScript, sizeof szKeyScript);
    cchKeyScript = -1;
}

namespace {

void ShowKeyFileError(PCSZ pszFormat, PCSZ pszKeyFile) {
    CHAR szShown[512];
    DosQueryShownPath(pszKeyFile, szShown, sizeof szShown);
    // The extra 96 bytes take the message around the path; the longest one used here adds 85
    // characters.
    CHAR szText[sizeof szShown + 96];
    std::snprintf(szText, sizeof szText, pszFormat, szShown);
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, szText, "Quotara", 0, MB_OK | MB_ERROR | MB_MOVEABLE);
}

} // namespace

KEYFILERESULT ReadKeyStrokes(PCSZ pszKeyFile) {
    WipeKeyStrokes();
    CHAR achData[CBMAXKEYFILE];
    ULONG cb = 0;
    BOOL fMore = 0;
    const APIRET rc = DosReadRegularFile(pszKeyFile, achData, sizeof achData, &cb, &fMore);
    if (rc != NO_ERROR) {
        ShowKeyFileError("Could not open file: %s", pszKeyFile);
        return rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND ? KEYFILE_MISSING
                                                                        : KEYFILE_UNREADABLE;
    }
    KEYFILERESULT result =
        fMore ? KEYFILE_REFUSED : ParseKeyFile(achData, cb, aachKeyStrokes, &usNumOfLines);
    WipeMemory(achData, sizeof achData);
    if (result == KEYFILE_OK &&
        (cchKeyScript =
             BuildKeyScript(aachKeyStrokes, usNumOfLines, szKeyScript, sizeof szKeyScript)) < 0)
        result = KEYFILE_REFUSED;
    // Wiped before the messages below, so the keys don't stay in memory while a message box waits
    // for the user.
    if (result != KEYFILE_OK)
        WipeKeyStrokes();
    if (result == KEYFILE_ZEROBYTE)
        ShowKeyFileError("The key file %s holds a zero byte: a key file is a text of keys, and "
                         "nothing was typed.",
                         pszKeyFile);
    else if (result == KEYFILE_REFUSED)
        ShowTooManyKeys(HWND_DESKTOP);
    return result;
}
