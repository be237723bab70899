// libcups, opened when the spooler is first asked rather than when the program starts: the
// library and what it loads with it (TLS, Kerberos, Avahi) took about a tenth of the start to
// the main window. Each entry has the type and the name of the library's own function.
// The library is opened once, by whichever thread asks first; its entries never change after.
#pragma once

#include <cups/cups.h>

#include <string>

namespace platform::host {

// The soname of the libcups the program was built against.
inline constexpr const char* kCupsLibraryName = "libcups.so.2";

#define QUOTARA_CUPS_FUNCTIONS(X)                                                                  \
    X(cupsSetServer)                                                                               \
    X(cupsServer)                                                                                  \
    X(cupsEncryption)                                                                              \
    X(cupsLastError)                                                                               \
    X(cupsLastErrorString)                                                                         \
    X(cupsGetOption)                                                                               \
    X(cupsGetNamedDest)                                                                            \
    X(cupsGetDests2)                                                                               \
    X(cupsFreeDests)                                                                               \
    X(cupsCopyDestInfo)                                                                            \
    X(cupsFreeDestInfo)                                                                            \
    X(cupsFindDestDefault)                                                                         \
    X(cupsGetDestMediaByName)                                                                      \
    X(cupsGetDestMediaDefault)                                                                     \
    X(cupsCreateDestJob)                                                                           \
    X(cupsStartDestDocument)                                                                       \
    X(cupsWriteRequestData)                                                                        \
    X(cupsFinishDestDocument)                                                                      \
    X(cupsCancelDestJob)                                                                           \
    X(httpConnect2)                                                                                \
    X(httpSetTimeout)                                                                              \
    X(httpClose)                                                                                   \
    X(ippPort)                                                                                     \
    X(ippFindAttribute)                                                                            \
    X(ippGetValueTag)                                                                              \
    X(ippGetInteger)                                                                               \
    X(ippGetString)                                                                                \
    X(ippGetResolution)                                                                            \
    X(ippGetCollection)

struct CupsLibrary {
#define QUOTARA_CUPS_ENTRY(name) decltype(&::name) name = nullptr;
    QUOTARA_CUPS_FUNCTIONS(QUOTARA_CUPS_ENTRY)
#undef QUOTARA_CUPS_ENTRY
};

// Opens the library on the first call. False, with why for the user in *problem, when it
// cannot be opened or lacks one of the entries.
bool open_cups_library(std::string* problem);

// The entries; only after open_cups_library has returned true.
const CupsLibrary& cups();

} // namespace platform::host
