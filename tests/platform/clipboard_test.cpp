// The layer's clipboard: one text item handed over by the program, copied to the desktop's
// clipboard unless it is private, and open to one thread at a time.
#include "doscalls.h"
#include "pmclipboard.h"
#include "pmwin.h"
#include "session_screen.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

class ClipboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_hab = WinInitialize(0);
        m_hmq = WinCreateMsgQueue(m_hab, 0);
        testkit::set_desktop_clipboard_text("before");
    }
    void TearDown() override {
        if (WinOpenClipbrd(0)) {
            WinEmptyClipbrd(0);
            WinCloseClipbrd(0);
        }
        WinDestroyMsgQueue(m_hmq);
        WinTerminate(m_hab);
    }
    static ULONG_PTR block_with(const std::string& text) {
        PVOID block = nullptr;
        EXPECT_EQ(DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(text.size() + 1),
                                    OBJ_GIVEABLE | PAG_COMMIT | PAG_WRITE),
                  NO_ERROR);
        std::memcpy(block, text.c_str(), text.size() + 1);
        return reinterpret_cast<ULONG_PTR>(block);
    }
    static void set_text(const std::string& text, ULONG extra_flags) {
        ASSERT_TRUE(WinOpenClipbrd(0));
        ASSERT_TRUE(WinEmptyClipbrd(0));
        ASSERT_TRUE(WinSetClipbrdData(0, block_with(text), CF_TEXT,
                                      CFI_POINTER | CFI_OWNERFREE | extra_flags));
        ASSERT_TRUE(WinCloseClipbrd(0));
    }

    testkit::Watchdog m_watchdog{30};
    HAB m_hab = 0;
    HMQ m_hmq = 0;
};

TEST_F(ClipboardTest, TextIsMirroredToTheDesktopUnlessPrivate) {
    set_text("hello", 0);
    EXPECT_EQ(testkit::desktop_clipboard_text(), "hello");
    bool is_private = true;
    EXPECT_TRUE(testkit::clipboard_holds_text(&is_private));
    EXPECT_FALSE(is_private);

    set_text("ID\tsecret\r", CFI_PRIVATE);
    EXPECT_EQ(testkit::desktop_clipboard_text(), "hello");
    EXPECT_TRUE(testkit::clipboard_holds_text(&is_private));
    EXPECT_TRUE(is_private);
}

TEST_F(ClipboardTest, OnlyTheOpeningThreadChangesItAndOthersWaitForTheClose) {
    const ULONG_PTR block = block_with("x");
    EXPECT_FALSE(WinSetClipbrdData(0, block, CF_TEXT, CFI_POINTER | CFI_OWNERFREE));
    EXPECT_FALSE(WinEmptyClipbrd(0));
    ASSERT_TRUE(WinOpenClipbrd(0));
    EXPECT_FALSE(WinOpenClipbrd(0)); // already open on this thread
    // A block that is only lent is refused: the clipboard keeps what it is given.
    EXPECT_FALSE(WinSetClipbrdData(0, block, CF_TEXT, CFI_POINTER));
    EXPECT_TRUE(WinSetClipbrdData(0, block, CF_TEXT, CFI_POINTER | CFI_OWNERFREE));

    BOOL other_set = TRUE;
    std::thread other([&] {
        WinOpenClipbrd(0); // waits for the close below
        other_set = WinSetClipbrdData(0, 0, CF_TEXT, CFI_POINTER | CFI_OWNERFREE);
        WinEmptyClipbrd(0);
        WinCloseClipbrd(0);
    });
    EXPECT_TRUE(testkit::clipboard_holds_text(nullptr));
    ASSERT_TRUE(WinCloseClipbrd(0));
    other.join();
    EXPECT_FALSE(other_set); // no text given
    EXPECT_FALSE(testkit::clipboard_holds_text(nullptr));
}

} // namespace
