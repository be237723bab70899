/*
 * Records window messages into MessageLog objects and compares them with expected sequences. A
 * watched window's procedure is swapped for watched_proc, which finds the log through a shared
 * map, records the message and calls the saved procedure; logging_proc writes to the newest log
 * instead. One registry mutex guards the live logs, the watched windows and the name table, and
 * each log has its own mutex for its messages. Where both are needed the registry mutex is taken
 * first, so code holding a log's mutex must not look up message names.
 */
#include "message_log.h"

#include "pmhelp.h"
#include "win_core.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

namespace testkit {
namespace {

struct Watched {
    PFNWP original;
    MessageLog* log;
};

// Guards the logs alive, the watched windows and the names; held while a message is recorded,
// so a log never records after its destruction has begun.
std::mutex& registry_mutex() {
    static std::mutex mutex;
    return mutex;
}
// In order of construction, so back() is the newest log.
std::vector<MessageLog*>& logs_alive() {
    static std::vector<MessageLog*> logs;
    return logs;
}
std::map<HWND, Watched>& watched_windows() {
    static std::map<HWND, Watched> windows;
    return windows;
}

// Use it with registry_mutex held, since add_message_names can change the table while another
// thread looks up a name.
std::map<ULONG, std::string>& names() {
    static std::map<ULONG, std::string> table = {
        {WM_NULL, "WM_NULL"},
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_SIZE, "WM_SIZE"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_CONTROL, "WM_CONTROL"},
        {WM_INITDLG, "WM_INITDLG"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_QUIT, "WM_QUIT"},
        {WM_PAINT, "WM_PAINT"},
        {WM_TIMER, "WM_TIMER"},
        {WM_HELP, "WM_HELP"},
        {WM_INITMENU, "WM_INITMENU"},
        {WM_ERASEBACKGROUND, "WM_ERASEBACKGROUND"},
        {WM_MINMAXFRAME, "WM_MINMAXFRAME"},
        {WM_CHAR, "WM_CHAR"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_MOUSELEAVE, "WM_MOUSELEAVE"},
        {HM_DISPLAY_HELP, "HM_DISPLAY_HELP"},
        {HM_QUERY_KEYS_HELP, "HM_QUERY_KEYS_HELP"},
        {HM_ERROR, "HM_ERROR"},
        {MM_SETITEMATTR, "MM_SETITEMATTR"},
        {MM_QUERYITEMATTR, "MM_QUERYITEMATTR"},
    };
    return table;
}

const char* arrival_name(Arrival arrival) {
    switch (arrival) {
    case Arrival::Sent:
        return "sent";
    case Arrival::Posted:
        return "posted";
    case Arrival::Either:
        break;
    }
    return "sent or posted";
}

// Call this without registry_mutex held: message_name locks it, and a std::mutex cannot be locked
// twice by one thread.
std::string describe(const Expect& e) {
    std::ostringstream out;
    out << arrival_name(e.arrival) << ' ' << message_name(e.msg);
    if (e.has_mp1)
        out << " mp1=" << e.mp1 << (e.mp1_mask != 0xFFFFFFFFu ? " (low word)" : "");
    if (e.has_mp2)
        out << " mp2=" << e.mp2;
    if (e.hwnd != 0)
        out << " to " << e.hwnd;
    if (e.is_optional)
        out << " (optional)";
    return out.str();
}

std::string describe(const LoggedMessage& m) {
    std::ostringstream out;
    out << arrival_name(m.arrival) << ' ' << message_name(m.msg)
        << " mp1=" << static_cast<ULONG>(LONGFROMMP(m.mp1))
        << " mp2=" << static_cast<ULONG>(LONGFROMMP(m.mp2)) << " to " << m.hwnd;
    return out.str();
}

// Wakes the GUI queue so that a test waiting there can check its condition again; without such a
// queue it does nothing.
void wake_main_thread() {
    if (auto queue = platform::host::gui_queue())
        platform::host::wake_queue(*queue);
}

// The lock ends before the original procedure runs, because that procedure may send further
// messages to watched windows and so enter this function again on the same thread. A window with
// no entry in the map is answered by WinDefWindowProc.
MRESULT watched_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PFNWP original = nullptr;
    {
        std::lock_guard lock(registry_mutex());
        auto it = watched_windows().find(hwnd);
        if (it != watched_windows().end()) {
            original = it->second.original;
            it->second.log->record(hwnd, msg, mp1, mp2);
        }
    }
    wake_main_thread();
    return original != nullptr ? original(hwnd, msg, mp1, mp2)
                               : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace

// Like the other builders, works on a copy, so calls can be chained and an Expect kept in a
// variable stays as it was.
Expect Expect::optional() const {
    Expect e = *this;
    e.is_optional = true;
    return e;
}
Expect Expect::to(HWND window) const {
    Expect e = *this;
    e.hwnd = window;
    return e;
}
Expect Expect::with_mp1(ULONG value) const {
    return with_mp1_bits(value, 0xFFFFFFFFu);
}
// Example: with_short1(12) sets mask 0xFFFF, so a logged mp1 of 0x0001000C matches, as its low 16
// bits are 12.
Expect Expect::with_mp1_bits(ULONG value, ULONG mask) const {
    Expect e = *this;
    e.has_mp1 = true;
    e.mp1 = value;
    e.mp1_mask = mask;
    return e;
}
Expect Expect::with_short1(USHORT value) const {
    return with_mp1_bits(value, 0xFFFFu);
}
Expect Expect::with_mp2(ULONG value) const {
    Expect e = *this;
    e.has_mp2 = true;
    e.mp2 = value;
    return e;
}

bool Expect::accepts(const LoggedMessage& logged) const {
    if (logged.msg != msg || (hwnd != 0 && logged.hwnd != hwnd))
        return false;
    if (arrival != Arrival::Either && logged.arrival != arrival)
        return false;
    // Both sides are masked, so bits of the expected value outside the mask have no effect.
    if (has_mp1 && (static_cast<ULONG>(LONGFROMMP(logged.mp1)) & mp1_mask) != (mp1 & mp1_mask))
        return false;
    if (has_mp2 && static_cast<ULONG>(LONGFROMMP(logged.mp2)) != mp2)
        return false;
    return true;
}

Expect sent(ULONG msg) {
    Expect e;
    e.msg = msg;
    e.arrival = Arrival::Sent;
    return e;
}
Expect posted(ULONG msg) {
    Expect e;
    e.msg = msg;
    e.arrival = Arrival::Posted;
    return e;
}
// Leaves arrival at its default, Either, which accepts both kinds.
Expect sent_or_posted(ULONG msg) {
    Expect e;
    e.msg = msg;
    return e;
}

std::string message_name(ULONG msg) {
    {
        // Locked for the lookup and the copy of the name; the numeric forms below need no shared
        // state.
        std::lock_guard lock(registry_mutex());
        auto it = names().find(msg);
        if (it != names().end())
            return it->second;
    }
    char text[32];
    if (msg >= WM_USER)
        std::snprintf(text, sizeof text, "WM_USER+%lu", static_cast<unsigned long>(msg - WM_USER));
    else
        std::snprintf(text, sizeof text, "0x%04lX", static_cast<unsigned long>(msg));
    return text;
}

void add_message_names(std::initializer_list<std::pair<ULONG, const char*>> new_names) {
    std::lock_guard lock(registry_mutex());
    // Assignment, not insertion: a later name for the same number replaces the earlier one,
    // built-in names included.
    for (const auto& [msg, name] : new_names)
        names()[msg] = name;
}

MRESULT logging_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    {
        // Holding the lock through record() keeps the newest log from being destroyed while it is
        // written to. With no log alive the message still gets its default answer.
        std::lock_guard lock(registry_mutex());
        if (!logs_alive().empty())
            logs_alive().back()->record(hwnd, msg, mp1, mp2);
    }
    wake_main_thread();
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MessageLog::MessageLog() {
    std::lock_guard lock(registry_mutex());
    logs_alive().push_back(this);
}

MessageLog::~MessageLog() {
    std::lock_guard lock(registry_mutex());
    // A window watched twice is listed twice; the second pass finds its entry already erased and
    // moves on. An entry that a newer log took over is left alone, so that log keeps recording.
    for (HWND hwnd : m_watched) {
        auto it = watched_windows().find(hwnd);
        if (it == watched_windows().end() || it->second.log != this)
            continue;
        // The window may be gone by now; its map entry is erased either way.
        if (auto window = platform::host::find_window(hwnd))
            window->proc = it->second.original;
        watched_windows().erase(it);
    }
    auto& logs = logs_alive();
    logs.erase(std::remove(logs.begin(), logs.end(), this), logs.end());
}

void MessageLog::watch(HWND hwnd) {
    auto window = platform::host::find_window(hwnd);
    if (!window)
        return;
    std::lock_guard lock(registry_mutex());
    auto it = watched_windows().find(hwnd);
    if (it != watched_windows().end()) {
        it->second.log = this; // the newer log takes the window over
    } else {
        // Done just for a window not yet in the map. Saving the procedure of one already watched
        // would store watched_proc as its own original, and the first message would then recurse
        // without end.
        watched_windows().emplace(hwnd, Watched{window->proc.load(), this});
        window->proc = watched_proc;
    }
    m_watched.push_back(hwnd);
}

// Affects messages recorded from now on; those already in the log stay.
void MessageLog::ignore(std::initializer_list<ULONG> msgs) {
    std::lock_guard lock(m_mutex);
    m_ignored.insert(msgs.begin(), msgs.end());
}

void MessageLog::record(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Asked on every message, so that the dispatch mark of a posted message is used up by it.
    const bool is_posted = platform::host::take_dispatched_message(hwnd, msg);
    // Both logging procedures hold registry_mutex here, which fixes the order of the two locks.
    std::lock_guard lock(m_mutex);
    if (m_ignored.count(msg) != 0)
        return;
    m_messages.push_back(
        LoggedMessage{hwnd, msg, mp1, mp2, is_posted ? Arrival::Posted : Arrival::Sent});
}

void MessageLog::clear() {
    std::lock_guard lock(m_mutex);
    m_messages.clear();
}

std::vector<LoggedMessage> MessageLog::messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

bool MessageLog::has(const Expect& expect) const {
    return count(expect) > 0;
}

std::size_t MessageLog::count(const Expect& expect) const {
    std::lock_guard lock(m_mutex);
    return static_cast<std::size_t>(
        std::count_if(m_messages.begin(), m_messages.end(),
                      [&](const LoggedMessage& logged) { return expect.accepts(logged); }));
}

::testing::AssertionResult MessageLog::matches(const Sequence& expected) const {
    // Works on a copy, so m_mutex is free again before describe() needs registry_mutex; taking
    // them in the opposite order to record() could deadlock. Messages arriving meanwhile do not
    // change the result.
    const std::vector<LoggedMessage> logged = messages();
    std::size_t e = 0;
    std::size_t m = 0;
    std::string fault;
    while (e < expected.size() && fault.empty()) {
        if (m < logged.size() && expected[e].accepts(logged[m])) {
            ++e;
            ++m;
        } else if (expected[e].is_optional) {
            ++e;
        } else {
            fault = "line " + std::to_string(e + 1) + " (" + describe(expected[e]) + ") " +
                    (m < logged.size() ? "got " + describe(logged[m]) : "is missing");
        }
    }
    // Messages left over also fail the match, so an empty sequence matches just an empty log.
    if (fault.empty() && m < logged.size())
        fault = "unexpected " + describe(logged[m]) + " after the sequence";
    if (fault.empty())
        return ::testing::AssertionSuccess();
    std::ostringstream out;
    out << fault << "\n  expected:";
    for (const Expect& line : expected)
        out << "\n    " << describe(line);
    out << "\n  logged:";
    for (const LoggedMessage& line : logged)
        out << "\n    " << describe(line);
    return ::testing::AssertionFailure() << out.str();
}

} // namespace testkit
