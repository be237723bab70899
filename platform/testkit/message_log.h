// The message log: records the messages window procedures get, with whether each was sent or
// posted, and checks them against expected sequences written as tables of symbolic names:
//
//     testkit::MessageLog log;
//     log.watch(hwnd);                           // or register a class with logging_proc
//     ... do what the test does ...
//     EXPECT_TRUE(log.matches({sent(WM_SIZE), posted(WM_COMMAND).with_short1(12),
//                              sent(WM_ERASEBACKGROUND).optional()}));
//     ASSERT_TRUE(testkit::pump_until([&] { return log.has(posted(WM_TIMER)); }));
//
// A message counts as posted when WinDispatchMsg hands it to the procedure; everything else
// (WinSendMsg, the layer's own calls such as WM_SIZE) counts as sent. A failed match names
// both sequences message by message. Program tests name their own messages with
// add_message_names. Windows may get messages on any thread; make, watch and read the log
// on the test's thread. watch() must be called on the window's thread.
#pragma once

#include "pmwin.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

enum class Arrival { Sent, Posted, Either };

struct LoggedMessage {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    Arrival arrival; // Sent or Posted
};

// One line of an expected sequence; the builders narrow what it accepts.
struct Expect {
    ULONG msg = 0;
    Arrival arrival = Arrival::Either;
    bool is_optional = false;
    HWND hwnd = 0; // 0: any window
    bool has_mp1 = false;
    ULONG mp1 = 0;
    ULONG mp1_mask = 0xFFFFFFFFu;
    bool has_mp2 = false;
    ULONG mp2 = 0;

    // May be missing from the log at this place.
    Expect optional() const;
    // Only for this window.
    Expect to(HWND window) const;
    Expect with_mp1(ULONG value) const;
    // The bits of mp1 under mask.
    Expect with_mp1_bits(ULONG value, ULONG mask) const;
    // The low 16 bits of mp1: a command's or a timer's id.
    Expect with_short1(USHORT value) const;
    Expect with_mp2(ULONG value) const;

    bool accepts(const LoggedMessage& logged) const;
};

Expect sent(ULONG msg);
Expect posted(ULONG msg);
Expect sent_or_posted(ULONG msg);

using Sequence = std::vector<Expect>;

// "WM_SIZE", a name given with add_message_names, or "WM_USER+5" / "0x0123".
std::string message_name(ULONG msg);
void add_message_names(std::initializer_list<std::pair<ULONG, const char*>> names);

// A window procedure that logs into the newest MessageLog alive, then answers as
// WinDefWindowProc does.
MRESULT logging_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

class MessageLog {
  public:
    MessageLog();
    // Gives the watched windows their own procedures back.
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    // Logs every message the window's procedure gets from now on, then passes it on.
    void watch(HWND hwnd);
    // Leaves these messages out of the log (paints, say, where their number is not the point).
    void ignore(std::initializer_list<ULONG> msgs);

    void clear();
    std::vector<LoggedMessage> messages() const;
    bool has(const Expect& expect) const;
    std::size_t count(const Expect& expect) const;
    // The whole log, in order, against the sequence; optional lines may be missing.
    ::testing::AssertionResult matches(const Sequence& expected) const;

    // Called by the logging procedures.
    void record(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

  private:
    mutable std::mutex m_mutex;
    std::vector<LoggedMessage> m_messages;
    std::set<ULONG> m_ignored;
    std::vector<HWND> m_watched;
};

} // namespace testkit
