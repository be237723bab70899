#include "key_script.h"

#include "paths.h"
#include "pmwin.h"

#include <cstdio>
#include <cstring>
#include <vector>

CHAR aachKeyStrokes[MAXKEYLINES][CCHKEYLINE];
USHORT usNumOfLines;
CHAR szKeyScript[MAXKEYSCRIPT + 1];
LONG cchKeyScript = -1;

namespace {

// Any larger file makes a script of more than MAXKEYSCRIPT characters: every byte read is
// typed, and each line end (one or two bytes) becomes two keys at most.
constexpr std::size_t CBMAXKEYFILE = 2 * MAXKEYSCRIPT + 2;

} // namespace

void WipeMemory(void* pv, std::size_t cb) {
    volatile unsigned char* pb = static_cast<volatile unsigned char*>(pv);
    while (cb-- > 0)
        *pb++ = 0;
}

KEYFILERESULT ParseKeyFile(const char* pchData, std::size_t cb,
                           CHAR aachLines[MAXKEYLINES][CCHKEYLINE], USHORT* pusLines) {
    *pusLines = 0;
    if (std::memchr(pchData, '\0', cb) != nullptr)
        return KEYFILE_REFUSED;
    std::size_t i = 0;
    USHORT usLines = 0;
    while (i < cb) {
        if (usLines == MAXKEYLINES) {
            WipeMemory(aachLines, sizeof(CHAR) * MAXKEYLINES * CCHKEYLINE);
            return KEYFILE_REFUSED;
        }
        CHAR* pszLine = aachLines[usLines];
        std::size_t cch = 0;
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

BOOL ReadKeyStrokes(PCSZ pszKeyFile) {
    WipeKeyStrokes();
    CHAR szPath[512];
    std::FILE* pfile = nullptr;
    if (DosResolvePath(pszKeyFile, szPath, sizeof szPath))
        pfile = std::fopen(szPath, "rb");
    if (!pfile) {
        CHAR szText[300];
        std::snprintf(szText, sizeof szText, "Could not open file: %s", pszKeyFile);
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, szText, "Quotara", 0,
                      MB_OK | MB_ERROR | MB_MOVEABLE);
        return 0;
    }
    std::vector<char> achData(CBMAXKEYFILE + 1);
    const std::size_t cb = std::fread(achData.data(), 1, achData.size(), pfile);
    std::fclose(pfile);
    KEYFILERESULT result = KEYFILE_REFUSED;
    if (cb <= CBMAXKEYFILE)
        result = ParseKeyFile(achData.data(), cb, aachKeyStrokes, &usNumOfLines);
    WipeMemory(achData.data(), achData.size());
    if (result == KEYFILE_OK &&
        (cchKeyScript =
             BuildKeyScript(aachKeyStrokes, usNumOfLines, szKeyScript, sizeof szKeyScript)) < 0)
        result = KEYFILE_REFUSED;
    if (result != KEYFILE_OK) {
        WipeKeyStrokes();
        ShowTooManyKeys(HWND_DESKTOP);
        return 0;
    }
    return 1;
}
