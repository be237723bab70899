#include "dl_transcript.h"

#include "doscalls.h"
#include "dosprivatefile.h"
#include "key_script.h"
#include "text_copy.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The terminal's control sequences are stripped as they pass: ESC [ ... final byte, ESC ] ...
// BEL or ESC \, other ESC pairs; carriage returns and other control bytes are dropped.
enum class Filter { Text, Escape, Csi, Osc, OscEscape };

struct TRANSCRIPT {
    BOOL fOpen = 0;
    CHAR szFileName[CCHTRANSCRIPTNAME] = {};
    std::string strLine;
    Filter filter = Filter::Text;
    std::vector<std::string> astrSecrets;
};

TRANSCRIPT transcript;

void TimeStamp(CHAR* psz, std::size_t cb) {
    DATETIME dt = {};
    DosGetDateTime(&dt);
    std::snprintf(psz, cb, "%04u-%02u-%02u %02u:%02u:%02u", dt.year, dt.month, dt.day, dt.hours,
                  dt.minutes, dt.seconds);
}

void WriteLine(PCSZ pszText) {
    if (!transcript.fOpen)
        return;
    CHAR szStamp[32];
    TimeStamp(szStamp, sizeof szStamp);
    std::string strLine = std::string(szStamp) + " " + pszText + "\n";
    if (DosAppendPrivateFile(transcript.szFileName, strLine.data(),
                             static_cast<ULONG>(strLine.size())) != NO_ERROR) {
        std::printf("Transcript %s could not be written; it ends here\n", transcript.szFileName);
        std::fflush(stdout);
        transcript.fOpen = 0;
    }
}

void Wipe(std::string& str) {
    WipeMemory(str.data(), str.size());
    str.clear();
}

void FlushOutputLine(void) {
    if (transcript.strLine.empty())
        return;
    for (const std::string& strSecret : transcript.astrSecrets)
        for (std::size_t i = transcript.strLine.find(strSecret); i != std::string::npos;
             i = transcript.strLine.find(strSecret, i))
            transcript.strLine.replace(i, strSecret.size(), "***");
    std::string strText = "output: " + transcript.strLine;
    WriteLine(strText.c_str());
    Wipe(strText);
    Wipe(transcript.strLine);
}

void TakeOutputByte(unsigned char ch) {
    switch (transcript.filter) {
    case Filter::Escape:
        transcript.filter = ch == '[' ? Filter::Csi : ch == ']' ? Filter::Osc : Filter::Text;
        return;
    case Filter::Csi:
        if (ch >= 0x40 && ch <= 0x7E)
            transcript.filter = Filter::Text;
        return;
    case Filter::Osc:
        if (ch == 0x07)
            transcript.filter = Filter::Text;
        else if (ch == 0x1B)
            transcript.filter = Filter::OscEscape;
        return;
    case Filter::OscEscape:
        transcript.filter = ch == '\\' ? Filter::Text : Filter::Osc;
        return;
    case Filter::Text:
        break;
    }
    if (ch == 0x1B)
        transcript.filter = Filter::Escape;
    else if (ch == '\n')
        FlushOutputLine();
    else if (ch >= 0x20 || ch == '\t')
        transcript.strLine.push_back(static_cast<char>(ch));
    if (transcript.strLine.size() >= 1024)
        FlushOutputLine();
}

} // namespace

void TranscriptBegin(BOOL fOn) {
    TranscriptEnd();
    if (!fOn)
        return;
    DATETIME dt = {};
    DosGetDateTime(&dt);
    for (int i = 1; i < 100; i++) {
        CHAR szName[64];
        if (i == 1)
            std::snprintf(szName, sizeof szName, "quotara-dl-%04u%02u%02u-%02u%02u%02u.txt",
                          dt.year, dt.month, dt.day, dt.hours, dt.minutes, dt.seconds);
        else
            std::snprintf(szName, sizeof szName, "quotara-dl-%04u%02u%02u-%02u%02u%02u-%d.txt",
                          dt.year, dt.month, dt.day, dt.hours, dt.minutes, dt.seconds, i);
        const APIRET rc = DosWritePrivateFile(szName, "", 0);
        if (rc == NO_ERROR) {
            CopyText(transcript.szFileName, sizeof transcript.szFileName, szName);
            transcript.fOpen = 1;
            transcript.filter = Filter::Text;
            return;
        }
        if (rc != ERROR_ACCESS_DENIED)
            break;
    }
    std::printf("No transcript: a transcript file could not be made\n");
    std::fflush(stdout);
}

void TranscriptBeginAt(PCSZ pszFileName) {
    TranscriptEnd();
    APIRET rc = DosWritePrivateFile(pszFileName, "", 0);
    if (rc == ERROR_ACCESS_DENIED)
        rc = DosAppendPrivateFile(pszFileName, "", 0);
    if (rc != NO_ERROR) {
        std::printf("No transcript: %s could not be written\n", pszFileName);
        std::fflush(stdout);
        return;
    }
    CopyText(transcript.szFileName, sizeof transcript.szFileName, pszFileName);
    transcript.fOpen = 1;
    transcript.filter = Filter::Text;
}

void TranscriptLine(PCSZ pszFormat, ...) {
    if (!transcript.fOpen)
        return;
    FlushOutputLine();
    CHAR szText[600];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(szText, sizeof szText, pszFormat, args);
    va_end(args);
    WriteLine(szText);
}

void TranscriptOutput(const char* pch, std::size_t cb) {
    if (!transcript.fOpen)
        return;
    for (std::size_t i = 0; i < cb; i++)
        TakeOutputByte(static_cast<unsigned char>(pch[i]));
}

void TranscriptRedact(PCSZ pszScript) {
    if (!transcript.fOpen)
        return;
    std::string strPiece;
    for (PCSZ pch = pszScript;; pch++) {
        if (*pch == '\0' || *pch == '\r' || *pch == '\n' || *pch == '\t') {
            // One- and two-key pieces are menu choices ("j", "e"), not secrets; blanking them
            // would blank the whole screen.
            if (strPiece.size() >= 3)
                transcript.astrSecrets.push_back(strPiece);
            Wipe(strPiece);
            if (*pch == '\0')
                break;
        } else {
            strPiece.push_back(*pch);
        }
    }
}

void TranscriptEnd(void) {
    if (transcript.fOpen)
        FlushOutputLine();
    transcript.fOpen = 0;
    Wipe(transcript.strLine);
    for (std::string& strSecret : transcript.astrSecrets)
        Wipe(strSecret);
    transcript.astrSecrets.clear();
}

PCSZ TranscriptFileName(void) {
    return transcript.szFileName;
}
