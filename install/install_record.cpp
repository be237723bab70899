/*
 * Holds the destination's lock and, while it is held, the list of copied files, which is written
 * back whole after each new entry. LockInstallRecord has to come first: it loads the lines that
 * RecordInstalledFile replaces and MatchInstalledFile searches. UnlockInstallRecord drops lock and
 * lines together, so a later lookup finds no line.
 */
#include "install_record.h"

#include "doscalls.h"
#include "dosfileinfo.h"
#include "dosfilelock.h"
#include "paths.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct RECORDLINE {
    unsigned long long cbSize;
    std::string strDigest;
    std::string strName;
};

HFILELOCK hlockRecord;
std::string strRecordPath; // the record's program path
std::vector<RECORDLINE> aLines;

// An unresolvable path gives an empty string, which ReadRecord's stream cannot open, so the list
// stays empty.
std::string HostPath(const std::string& strPath) {
    char szHost[1024];
    return DosResolvePath(strPath.c_str(), szHost, sizeof szHost) ? std::string(szHost) : "";
}

void ReadRecord(void) {
    aLines.clear();
    std::ifstream in(HostPath(strRecordPath));
    for (std::string strLine; std::getline(in, strLine);) {
        std::istringstream fields(strLine);
        RECORDLINE line{};
        // Lines lacking a field or with a digest of another length are skipped, and the next
        // WriteRecord drops them for good.
        if (fields >> line.cbSize >> line.strDigest >> line.strName &&
            line.strDigest.size() == CCHFILEDIGEST - 1)
            aLines.push_back(line);
    }
}

BOOL WriteRecord(void) {
    char szTemp[1024];
    if (DosCreateReplacement(hlockRecord, szTemp, sizeof szTemp) != NO_ERROR)
        return 0;
    std::ofstream out(szTemp, std::ios::binary | std::ios::trunc);
    for (const RECORDLINE& line : aLines)
        out << line.cbSize << ' ' << line.strDigest << ' ' << line.strName << '\n';
    // Closing flushes the buffer, so a write that fails only then still shows in the test below,
    // before the old record is replaced.
    out.close();
    if (!out || DosReplaceLockedFile(hlockRecord, szTemp) != NO_ERROR) {
        std::remove(szTemp);
        return 0;
    }
    return 1;
}

const RECORDLINE* FindLine(PCSZ pszName) {
    for (const RECORDLINE& line : aLines)
        if (line.strName == pszName)
            return &line;
    return nullptr;
}

} // namespace

APIRET LockInstallRecord(PCSZ pszDir, ULONG ulWaitMs) {
    UnlockInstallRecord();
    strRecordPath = std::string(pszDir) + pszInstallRecord;
    const APIRET rc =
        DosLockFile(strRecordPath.c_str(), FLK_EXCLUSIVE | FLK_CREATE, ulWaitMs, &hlockRecord);
    if (rc != NO_ERROR) {
        hlockRecord = 0;
        return rc;
    }
    ReadRecord();
    return NO_ERROR;
}

void UnlockInstallRecord(void) {
    if (hlockRecord != 0)
        DosUnlockFile(hlockRecord);
    hlockRecord = 0;
    aLines.clear();
}

BOOL RecordInstalledFile(PCSZ pszName, PCSZ pszTarget) {
    if (hlockRecord == 0)
        return 0;
    RECORDLINE line{0, std::string(CCHFILEDIGEST - 1, '0'), pszName};
    char szDigest[CCHFILEDIGEST];
    if (DosQueryFileDigest(pszTarget, &line.cbSize, szDigest) != NO_ERROR)
        return 0;
    line.strDigest = szDigest;
    // Kept so that after a failed write the list goes back to what it was before this file.
    std::vector<RECORDLINE> aPrevious = aLines;
    std::erase_if(aLines, [&](const RECORDLINE& other) { return other.strName == pszName; });
    aLines.push_back(line);
    if (WriteRecord())
        return 1;
    aLines = aPrevious;
    return 0;
}

RECORDMATCH MatchInstalledFile(PCSZ pszName, PCSZ pszTarget) {
    const RECORDLINE* pline = FindLine(pszName);
    if (pline == nullptr)
        return RECORD_UNRECORDED;
    unsigned long long cbSize = 0;
    char szDigest[CCHFILEDIGEST];
    // A file whose digest cannot be taken counts as changed too.
    if (DosQueryFileDigest(pszTarget, &cbSize, szDigest) != NO_ERROR || cbSize != pline->cbSize ||
        pline->strDigest != szDigest)
        return RECORD_CHANGED;
    return RECORD_INSTALLED;
}

void RemoveInstallRecord(void) {
    if (hlockRecord == 0)
        return;
    // Deleted before the unlock: afterwards another installer could hold the record, and this
    // would remove its file.
    DosDelete(strRecordPath.c_str());
    UnlockInstallRecord();
}
