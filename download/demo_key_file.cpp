/*
 * Builds, recognises and removes the one-line key file of the test download. The line is put
 * together in a stack buffer, written in one call and wiped from memory. A flag remembers a
 * successful write for the later removal, while a file from an earlier run is known only by its
 * content.
 */
#include "demo_key_file.h"

#include "doscalls.h"
#include "dosprivatefile.h"
#include "dosreadfile.h"
#include "key_script.h"

#include <cctype>
#include <cstring>

namespace {

// Set only after a complete write, so DeleteDemoKeyFile leaves a file alone that this run did not
// make.
BOOL fDemoKeyFileWritten;

constexpr CHAR szLogOffKeys[] = "j\rquote track\re\r\r";

} // namespace

BOOL CreateDemoKeyFile(PCSZ pszID, PCSZ pszPassword) {
    // Whatever is there under the name (a file of an earlier run, a link) is not ours to
    // write through; the new file takes its place only as a new file.
    DosDelete(pszDemoKeyFile);
    fDemoKeyFileWritten = 0;
    const std::size_t cchID = std::strlen(pszID);
    const std::size_t cchPassword = std::strlen(pszPassword);
    // The keys count 17 without their terminator, so an ID of 7 and a password of 8 characters
    // make 7 + 1 + 8 + 1 + 17 = 34 bytes.
    const std::size_t cb = cchID + 1 + cchPassword + 1 + (sizeof szLogOffKeys - 1);
    CHAR achLine[64];
    // Leaves at most 45 characters for the ID and password together.
    if (cb > sizeof achLine)
        return 0;
    std::size_t i = 0;
    std::memcpy(achLine + i, pszID, cchID);
    i += cchID;
    achLine[i++] = '\t';
    std::memcpy(achLine + i, pszPassword, cchPassword);
    i += cchPassword;
    achLine[i++] = '\r';
    std::memcpy(achLine + i, szLogOffKeys, sizeof szLogOffKeys - 1);
    const APIRET rc = DosWritePrivateFile(pszDemoKeyFile, achLine, static_cast<ULONG>(cb));
    // Wiped before rc is looked at, so a failed write leaves no password on the stack either.
    WipeMemory(achLine, sizeof achLine);
    if (rc != NO_ERROR)
        return 0;
    fDemoKeyFileWritten = 1;
    return 1;
}

void DeleteDemoKeyFile(void) {
    if (!fDemoKeyFileWritten)
        return;
    DosDelete(pszDemoKeyFile);
    fDemoKeyFileWritten = 0;
}

BOOL IsDemoKeyFile(PCSZ pszKeyFile) {
    const std::size_t cch = std::strlen(pszDemoKeyFileRead);
    if (std::strlen(pszKeyFile) != cch)
        return 0;
    // Only the given name is folded, as the constant is in capitals already.
    for (std::size_t i = 0; i < cch; i++)
        if (std::toupper(static_cast<unsigned char>(pszKeyFile[i])) != pszDemoKeyFileRead[i])
            return 0;
    return 1;
}

void RemoveLeftDemoKeyFile(void) {
    CHAR achFile[64];
    ULONG cb = 0;
    BOOL fMore = 0;
    if (DosReadRegularFile(pszDemoKeyFile, achFile, sizeof achFile, &cb, &fMore) != NO_ERROR)
        return;
    // The ID, a tab, the password, Enter and the log-off keys.
    const std::size_t cchTail = sizeof szLogOffKeys - 1;
    // The size test comes first because the later ones subtract cchTail from cb. A file longer
    // than the 64 bytes CreateDemoKeyFile can write sets fMore and is not taken for ours.
    const BOOL fOurs = !fMore && cb > cchTail + 2 &&
                       std::memchr(achFile, '\t', cb - cchTail) != nullptr &&
                       achFile[cb - cchTail - 1] == '\r' &&
                       std::memcmp(achFile + cb - cchTail, szLogOffKeys, cchTail) == 0;
    WipeMemory(achFile, sizeof achFile);
    if (fOurs)
        DosDelete(pszDemoKeyFile);
}
