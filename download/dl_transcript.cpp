/*
 * Records a download as time-stamped lines in one text file, with its whole state in a single
 * file-level record. TranscriptBegin or TranscriptBeginAt ends the previous transcript, makes or
 * opens the file and resets that record. Output then passes byte by byte through a
 * control-sequence filter into a pending line for each stream, and WriteLine appends finished
 * lines and events. Session output first meets the typing rule, armed by TranscriptKeyTyped, which
 * discards what may be an echo of keys. TranscriptRedact must run before the output it is to blank
 * is flushed; TranscriptEnd writes what is pending and wipes the stored pieces.
 */
#include "dl_transcript.h"

#include "clock.h"
#include "doscalls.h"
#include "dosprivatefile.h"
#include "key_script.h"
#include "text_copy.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The terminal's control sequences are stripped as they pass: ESC [ ... final byte, ESC ] ...
// BEL or ESC \, other ESC pairs; carriage returns and other control bytes are dropped.
enum class Filter { Text, Escape, Csi, Osc, OscEscape };

// One stream of output lines (the session's, the follow-up command's).
struct OUTPUTLINES {
    PCSZ pszPrefix;
    std::string strLine;
    Filter filter = Filter::Text;
};

// Where a paste stands: keys of a line being typed, or its line end typed and the program's
// line end not seen yet.
enum class Typing { None, Keys, AfterEnter };

struct TRANSCRIPT {
    BOOL fOpen = 0;
    CHAR szFileName[CCHTRANSCRIPTNAME] = {};
    OUTPUTLINES session = {"output: ", {}, Filter::Text};
    OUTPUTLINES command = {"command output: ", {}, Filter::Text};
    std::vector<std::string> astrSecrets;
    unsigned long long cbOutputKept = 0;
    unsigned long long cbOutputLeftOut = 0; // past the bound
    Typing typing = Typing::None;
    int cLineEndsToPass = 0;          // the terminal's own echoes of typed line ends
    std::int64_t msTypingQuietAt = 0; // the last line end's moment plus the quiet time
    unsigned long long cbTypingLeftOut = 0;
};

TRANSCRIPT transcript;

constexpr CHAR szPrefix[] = "quotara-dl-";

void TimeStamp(CHAR* psz, std::size_t cb) {
    DATETIME dt = {};
    DosGetDateTime(&dt);
    std::snprintf(psz, cb, "%04u-%02u-%02u %02u:%02u:%02u", dt.year, dt.month, dt.day, dt.hours,
                  dt.minutes, dt.seconds);
}

// Each line is a separate append by name, so no file handle is kept between calls. The first
// failed write sets fOpen to 0, which makes the later event and output calls do nothing; the
// stored secrets stay in memory until TranscriptEnd wipes them.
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

// Blanking works on the one pending line, so it has to come before the line is counted and
// written. The count takes the blanked text without its prefix. An empty line is skipped, so the
// program's blank lines leave nothing in the file.
void FlushOutputLine(OUTPUTLINES& lines) {
    if (lines.strLine.empty())
        return;
    for (const std::string& strSecret : transcript.astrSecrets)
        for (std::size_t i = lines.strLine.find(strSecret); i != std::string::npos;
             i = lines.strLine.find(strSecret, i))
            lines.strLine.replace(i, strSecret.size(), "***");
    std::string strText = lines.pszPrefix + lines.strLine;
    transcript.cbOutputKept += lines.strLine.size();
    WriteLine(strText.c_str());
    Wipe(strText);
    Wipe(lines.strLine);
}

void FlushOutputLines(void) {
    FlushOutputLine(transcript.session);
    FlushOutputLine(transcript.command);
}

// The state stays in lines.filter between calls, so a sequence may arrive in pieces. For ESC [ 3 1
// m the bracket selects Csi, 3 and 1 (0x33 and 0x31) are swallowed, and m (0x6D) lies within 0x40
// to 0x7E and returns to Text.
void TakeOutputByte(OUTPUTLINES& lines, unsigned char ch) {
    switch (lines.filter) {
    case Filter::Escape:
        lines.filter = ch == '[' ? Filter::Csi : ch == ']' ? Filter::Osc : Filter::Text;
        return;
    case Filter::Csi:
        if (ch >= 0x40 && ch <= 0x7E)
            lines.filter = Filter::Text;
        return;
    case Filter::Osc:
        if (ch == 0x07)
            lines.filter = Filter::Text;
        else if (ch == 0x1B)
            lines.filter = Filter::OscEscape;
        return;
    case Filter::OscEscape:
        lines.filter = ch == '\\' ? Filter::Text : Filter::Osc;
        return;
    case Filter::Text:
        break;
    }
    // ch is unsigned, so bytes from 0x80 up, as in UTF-8 text, pass the 0x20 test; as negative
    // signed values they would be dropped.
    if (ch == 0x1B)
        lines.filter = Filter::Escape;
    else if (ch == '\n')
        FlushOutputLine(lines);
    else if (ch >= 0x20 || ch == '\t')
        lines.strLine.push_back(static_cast<char>(ch));
    if (lines.strLine.size() >= 1024)
        FlushOutputLine(lines);
}

// Output past the bound is only counted.
void TakeOutput(OUTPUTLINES& lines, const char* pch, std::size_t cb) {
    for (std::size_t i = 0; i < cb; i++) {
        // Both streams share the bound through cbOutputKept, and the stream's own pending line
        // counts as well. If the bound is met at i = 40 with cb = 100, the remaining 60 bytes are
        // only added to cbOutputLeftOut.
        if (transcript.cbOutputKept + lines.strLine.size() >= CBTRANSCRIPTOUTPUT) {
            transcript.cbOutputLeftOut += cb - i;
            return;
        }
        TakeOutputByte(lines, static_cast<unsigned char>(pch[i]));
    }
}

// The skipped bytes never reached the filter, so a state left from before the typing could swallow
// the output that follows. Calling this while no typing is under way does nothing.
void EndTyping(void) {
    if (transcript.typing == Typing::None)
        return;
    transcript.typing = Typing::None;
    // A control sequence may have been cut in two.
    transcript.session.filter = Filter::Text;
    if (transcript.cbTypingLeftOut == 0)
        return;
    CHAR szText[96];
    std::snprintf(szText, sizeof szText, "[%llu bytes of output while keys were typed left out]",
                  transcript.cbTypingLeftOut);
    transcript.cbTypingLeftOut = 0;
    WriteLine(szText);
}

// How much of the output belongs to the typing: counted, never recorded.
std::size_t TakeTypedOutput(const char* pch, std::size_t cb) {
    if (transcript.typing == Typing::AfterEnter &&
        platform::clock::now_ms() > transcript.msTypingQuietAt)
        EndTyping();
    std::size_t i = 0;
    // Example: after an Enter with one echo to pass, the bytes CR LF a b LF c d arrive. The first
    // LF lowers cLineEndsToPass to 0, the second ends the typing, and 5 is returned, so c d is
    // recorded. The count is raised before the tests, so the closing LF is in it.
    while (transcript.typing != Typing::None && i < cb) {
        const char ch = pch[i++];
        transcript.cbTypingLeftOut++;
        if (ch != '\n')
            continue;
        if (transcript.cLineEndsToPass > 0)
            transcript.cLineEndsToPass--;
        else if (transcript.typing == Typing::AfterEnter)
            EndTyping();
    }
    return i;
}

// The moment of a transcript file's name, with its number, as one sortable key; "" for a
// name that is not a transcript's.
std::string TranscriptKey(const std::string& strName) {
    const std::size_t cchPrefix = sizeof szPrefix - 1;
    const std::size_t cchMoment = 15; // YYYYMMDD-HHMMSS
    if (strName.size() < cchPrefix + cchMoment + 4 ||
        strName.compare(0, cchPrefix, szPrefix) != 0 ||
        strName.compare(strName.size() - 4, 4, ".txt") != 0)
        return "";
    const std::string strMoment = strName.substr(cchPrefix, cchMoment);
    std::string strNumber =
        strName.substr(cchPrefix + cchMoment, strName.size() - 4 - cchPrefix - cchMoment);
    for (std::size_t i = 0; i < cchMoment; i++)
        if (i == 8 ? strMoment[i] != '-' : !(strMoment[i] >= '0' && strMoment[i] <= '9'))
            return "";
    if (strNumber.empty())
        strNumber = "1";
    else if (strNumber[0] == '-' && strNumber.size() >= 2 && strNumber.size() <= 3 &&
             std::all_of(strNumber.begin() + 1, strNumber.end(),
                         [](char c) { return c >= '0' && c <= '9'; }))
        strNumber.erase(0, 1);
    else
        return "";
    // quotara-dl-19930101-163500.txt gives the key 19930101-163500001, and with -12 before .txt it
    // gives 19930101-163500012. The padding makes plain string order put number 2 before number
    // 12.
    return strMoment + std::string(3 - strNumber.size(), '0') + strNumber;
}

// Only the newest MAXTRANSCRIPTS stay.
void RemoveOldTranscripts(void) {
    std::vector<std::pair<std::string, std::string>> aFiles; // key, name
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(".", ec)) {
        const std::string strName = entry.path().filename().string();
        std::string strKey = TranscriptKey(strName);
        if (!strKey.empty() && entry.is_regular_file(ec))
            aFiles.emplace_back(std::move(strKey), strName);
    }
    if (aFiles.size() <= MAXTRANSCRIPTS)
        return;
    std::sort(aFiles.begin(), aFiles.end());
    // Age goes by the moment in the name, not by the file's own time. With 102 files, i + 100 <
    // 102 holds for 0 and 1, so the two lowest keys are deleted.
    for (std::size_t i = 0; i + MAXTRANSCRIPTS < aFiles.size(); i++)
        DosDelete(aFiles[i].second.c_str());
}

} // namespace

namespace {

// A fresh transcript in a file made (or, for a named one, kept) for it.
void OpenTranscript(PCSZ pszFileName) {
    // Replacing the record drops its old strings without overwriting them, so both callers run
    // TranscriptEnd first, which wipes them.
    transcript = TRANSCRIPT{};
    CopyText(transcript.szFileName, sizeof transcript.szFileName, pszFileName);
    transcript.fOpen = 1;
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
            std::snprintf(szName, sizeof szName, "%s%04u%02u%02u-%02u%02u%02u.txt", szPrefix,
                          dt.year, dt.month, dt.day, dt.hours, dt.minutes, dt.seconds);
        else
            std::snprintf(szName, sizeof szName, "%s%04u%02u%02u-%02u%02u%02u-%d.txt", szPrefix,
                          dt.year, dt.month, dt.day, dt.hours, dt.minutes, dt.seconds, i);
        // Writing nothing makes the file and claims its name. ERROR_ACCESS_DENIED is taken as a
        // name already in use and leads to the next number, up to 99, the two digits TranscriptKey
        // accepts; another error ends the search at once.
        const APIRET rc = DosWritePrivateFile(szName, "", 0);
        if (rc == NO_ERROR) {
            OpenTranscript(szName);
            RemoveOldTranscripts();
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
    OpenTranscript(pszFileName);
}

void TranscriptLine(PCSZ pszFormat, ...) {
    if (!transcript.fOpen)
        return;
    // Output that came before the event is written before it, even as an unfinished line, so the
    // file keeps their order.
    FlushOutputLines();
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
    const std::size_t cbTyped = TakeTypedOutput(pch, cb);
    TakeOutput(transcript.session, pch + cbTyped, cb - cbTyped);
}

void TranscriptCommandOutput(const char* pch, std::size_t cb) {
    if (transcript.fOpen)
        TakeOutput(transcript.command, pch, cb);
}

void TranscriptKeyTyped(BOOL fLineEnd, BOOL fEchoed) {
    if (!transcript.fOpen)
        return;
    // The first key of a run resets the echo count, and later line ends add to it: two echoed
    // lines pasted before any output comes back leave 2 line ends to pass.
    if (transcript.typing == Typing::None) {
        FlushOutputLine(transcript.session); // what came before the first key is the prompt
        transcript.cLineEndsToPass = 0;
    }
    if (fLineEnd) {
        transcript.typing = Typing::AfterEnter;
        if (fEchoed)
            transcript.cLineEndsToPass++;
        transcript.msTypingQuietAt = platform::clock::now_ms() + TYPINGQUIET_MS;
    } else {
        transcript.typing = Typing::Keys;
    }
}

void TranscriptRedact(PCSZ pszScript) {
    if (!transcript.fOpen)
        return;
    std::string strPiece;
    // The closing zero ends the last piece as a separator would. The script j, Enter, sesame,
    // Enter stores only sesame; the empty piece after the last Enter fails the length test too.
    for (PCSZ pch = pszScript;; pch++) {
        if (*pch == '\0' || *pch == '\r' || *pch == '\n' || *pch == '\t') {
            // One- and two-key pieces are menu choices ("j", "e"), not secrets; blanking them
            // would blank the whole screen; the typing rule keeps them out.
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
    if (transcript.fOpen) {
        EndTyping();
        FlushOutputLines();
        if (transcript.cbOutputLeftOut > 0) {
            CHAR szText[120];
            std::snprintf(szText, sizeof szText,
                          "[%llu bytes of output left out: a transcript records at most %llu MB "
                          "of output]",
                          transcript.cbOutputLeftOut, CBTRANSCRIPTOUTPUT / (1024 * 1024));
            WriteLine(szText);
        }
    }
    // This part also runs for a transcript that a failed write has already closed, since its
    // secrets and pending lines still need wiping. szFileName is left for TranscriptFileName.
    transcript.fOpen = 0;
    Wipe(transcript.session.strLine);
    Wipe(transcript.command.strLine);
    for (std::string& strSecret : transcript.astrSecrets)
        Wipe(strSecret);
    transcript.astrSecrets.clear();
}

PCSZ TranscriptFileName(void) {
    return transcript.szFileName;
}
