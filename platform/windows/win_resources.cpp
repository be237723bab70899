// The program's resource tables and the string loader.
#include "resource_lookup.h"

#include "pmwin.h"

#include <atomic>
#include <cstring>

namespace platform::host {
namespace {

// Only the pointer is kept, so the tables must outlive every lookup. While it is null, each lookup
// finds nothing.
std::atomic<const RESOURCES*> g_resources{nullptr};

} // namespace

const MENUTEMPLATE* find_menu_resource(ULONG id) {
    // Loaded once, so the whole search runs over one set of tables even if WinSetResources swaps
    // it meanwhile.
    const RESOURCES* r = g_resources.load();
    for (ULONG i = 0; r != nullptr && i < r->menuCount; ++i)
        if (r->menus[i]->id == id)
            return r->menus[i];
    return nullptr;
}

const ACCELTABLE* find_accel_resource(ULONG id) {
    const RESOURCES* r = g_resources.load();
    for (ULONG i = 0; r != nullptr && i < r->accelTableCount; ++i)
        if (r->accelTables[i]->id == id)
            return r->accelTables[i];
    return nullptr;
}

// Returns the table's own text, not a copy. When an id occurs twice, the first entry wins.
const char* find_string_resource(ULONG id) {
    const RESOURCES* r = g_resources.load();
    for (ULONG i = 0; r != nullptr && i < r->stringCount; ++i)
        if (r->strings[i].id == id)
            return r->strings[i].text;
    return nullptr;
}

const HELPTABLE* find_help_resource(ULONG id) {
    const RESOURCES* r = g_resources.load();
    for (ULONG i = 0; r != nullptr && i < r->helpTableCount; ++i)
        if (r->helpTables[i]->id == id)
            return r->helpTables[i];
    return nullptr;
}

} // namespace platform::host

void WinSetResources(const RESOURCES* resources) {
    platform::host::g_resources = resources;
}

LONG WinLoadString(HAB /*hab*/, HMODULE /*hmod*/, ULONG id, LONG cchMax, PSZ buf) {
    if (buf == nullptr || cchMax <= 0)
        return 0;
    const char* text = platform::host::find_string_resource(id);
    if (text == nullptr) {
        // An unknown id still leaves a terminated, empty string in the buffer.
        buf[0] = '\0';
        return 0;
    }
    // One place is kept for the terminator: "Hello" with cchMax 4 gives n = min(5, 3) = 3, so buf
    // holds "Hel" and 3 is returned.
    const size_t n = std::min(std::strlen(text), static_cast<size_t>(cchMax - 1));
    std::memcpy(buf, text, n);
    buf[n] = '\0';
    return static_cast<LONG>(n);
}
