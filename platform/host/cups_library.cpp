/*
 * Resolves the spooler library's functions at run time and keeps the outcome, good or bad, for the
 * life of the process. The header's list macro drives one symbol lookup per entry, and the first
 * failure ends the attempt with a sentence for the user. Both public functions read the same
 * static result, so a failed load is remembered and not tried again.
 */
#include "cups_library.h"

#include <dlfcn.h>

namespace platform::host {
namespace {

struct OpenedLibrary {
    CupsLibrary entries;
    bool is_open = false;
    std::string problem;
};

OpenedLibrary open_library() {
    OpenedLibrary opened;
    // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, instead of at a
    // later call.
    void* handle = dlopen(kCupsLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        opened.problem = "The print spooler's library cannot be loaded (" +
                         std::string(why ? why : kCupsLibraryName) + ").";
        return opened;
    }
// The return leaves open_library itself, with is_open still false although earlier entries are
// already filled.
#define QUOTARA_CUPS_LOOKUP(name)                                                                  \
    opened.entries.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));               \
    if (!opened.entries.name) {                                                                    \
        opened.problem = std::string("The print spooler's library (") + kCupsLibraryName +         \
                         ") has no " #name ".";                                                    \
        return opened;                                                                             \
    }
    QUOTARA_CUPS_FUNCTIONS(QUOTARA_CUPS_LOOKUP)
#undef QUOTARA_CUPS_LOOKUP
    // The library stays loaded for the rest of the process.
    opened.is_open = true;
    return opened;
}

const OpenedLibrary& opened_library() {
    static const OpenedLibrary opened = open_library();
    return opened;
}

} // namespace

bool open_cups_library(std::string* problem) {
    const OpenedLibrary& opened = opened_library();
    if (!opened.is_open)
        *problem = opened.problem;
    return opened.is_open;
}

const CupsLibrary& cups() {
    return opened_library().entries;
}

} // namespace platform::host
