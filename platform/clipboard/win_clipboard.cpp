// The layer's clipboard. It holds the program's block itself rather than a copy, as the
// program handed it over; a block that may hold a secret is wiped before it is released. The
// desktop's clipboard gets a copy of a non-private text when the clipboard is closed.
#include "clipboard_access.h"
#include "doscalls.h"
#include "pmclipboard.h"
#include "win_core.h"

#include <QClipboard>
#include <QGuiApplication>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace platform::host {
namespace {

struct Clipboard {
    std::mutex mutex;
    std::condition_variable closed;
    bool is_open = false;
    std::thread::id opener;
    char* text = nullptr; // the program's block, owned from WinSetClipbrdData on
    bool owns_block = false;
    bool is_private = false;
    bool set_since_open = false;
};

// Never destroyed: another thread may still use the clipboard while the process exits.
Clipboard& clipboard() {
    static Clipboard& c = *new Clipboard;
    return c;
}

bool opened_by_caller(const Clipboard& c) {
    return c.is_open && c.opener == std::this_thread::get_id();
}

// Under the clipboard's mutex.
void release_item(Clipboard& c) {
    if (c.text != nullptr) {
        if (c.is_private)
            explicit_bzero(c.text, std::strlen(c.text));
        if (c.owns_block)
            DosFreeMem(c.text);
    }
    c.text = nullptr;
    c.owns_block = false;
    c.is_private = false;
}

} // namespace

bool take_clipboard_text_for_paste(std::string* text) {
    Clipboard& c = clipboard();
    std::lock_guard lock(c.mutex);
    if (c.text == nullptr)
        return false;
    *text = c.text;
    if (c.is_private)
        release_item(c);
    return true;
}

bool clipboard_has_text(bool* is_private) {
    Clipboard& c = clipboard();
    std::lock_guard lock(c.mutex);
    if (is_private != nullptr)
        *is_private = c.is_private;
    return c.text != nullptr;
}

} // namespace platform::host

using namespace platform::host;

BOOL WinOpenClipbrd(HAB /*hab*/) {
    Clipboard& c = clipboard();
    std::unique_lock lock(c.mutex);
    if (opened_by_caller(c))
        return FALSE;
    c.closed.wait(lock, [&] { return !c.is_open; });
    c.is_open = true;
    c.opener = std::this_thread::get_id();
    c.set_since_open = false;
    return TRUE;
}

BOOL WinEmptyClipbrd(HAB /*hab*/) {
    Clipboard& c = clipboard();
    std::lock_guard lock(c.mutex);
    if (!opened_by_caller(c))
        return FALSE;
    release_item(c);
    return TRUE;
}

BOOL WinSetClipbrdData(HAB /*hab*/, ULONG_PTR ulData, ULONG fmt, ULONG fmtInfo) {
    Clipboard& c = clipboard();
    std::lock_guard lock(c.mutex);
    // The clipboard keeps the block itself, so it must be handed over, not lent.
    const ULONG required = CFI_POINTER | CFI_OWNERFREE;
    if (!opened_by_caller(c) || fmt != CF_TEXT || ulData == 0 || (fmtInfo & required) != required)
        return FALSE;
    release_item(c);
    c.text = reinterpret_cast<char*>(ulData);
    c.owns_block = true;
    c.is_private = (fmtInfo & CFI_PRIVATE) != 0;
    c.set_since_open = true;
    return TRUE;
}

BOOL WinCloseClipbrd(HAB /*hab*/) {
    Clipboard& c = clipboard();
    std::string mirror;
    bool has_mirror = false;
    {
        std::lock_guard lock(c.mutex);
        if (!opened_by_caller(c))
            return FALSE;
        if (c.set_since_open && c.text != nullptr && !c.is_private) {
            mirror = c.text;
            has_mirror = true;
        }
        c.is_open = false;
    }
    c.closed.notify_all();
    if (has_mirror)
        run_on_gui([mirror] {
            if (QClipboard* desktop = QGuiApplication::clipboard())
                desktop->setText(QString::fromLocal8Bit(mirror.c_str()));
        });
    return TRUE;
}
