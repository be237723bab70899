// The clipboard: one layer-wide clipboard that holds at most one text item, opened by one
// thread at a time. What is set is mirrored to the desktop's clipboard when it is closed,
// except a private item.
//
// A private item (CFI_PRIVATE, this layer's own flag) is keystrokes meant for a session
// (dossession.h): it never reaches the desktop's clipboard, and it is emptied, its memory
// wiped and released, right after a session window pastes it. Use it for anything that holds
// a secret, such as a key script with a password.
//
// The item's memory comes from DosAllocSharedMem (doscalls.h) and is handed over with
// CFI_OWNERFREE: the clipboard releases it when the item is replaced or emptied.
//
// Any thread may call these; WinOpenClipbrd waits while another thread has the clipboard
// open. The desktop mirror is written on the GUI thread.
#pragma once

#include "pmtypes.h"

constexpr ULONG CF_TEXT = 1;
constexpr ULONG CFI_OWNERFREE = 0x0001;
constexpr ULONG CFI_POINTER = 0x0400;
constexpr ULONG CFI_PRIVATE = 0x8000;

// Opens the clipboard for the calling thread; FALSE when it already has it open.
BOOL WinOpenClipbrd(HAB hab);
// Removes the item (the opening thread only); a private item's memory is wiped first.
BOOL WinEmptyClipbrd(HAB hab);
// Sets the text item: ulData is the address of a zero-terminated text in a block from
// DosAllocSharedMem, fmt CF_TEXT, fmtInfo CFI_POINTER | CFI_OWNERFREE (required), optionally
// with CFI_PRIVATE. The opening thread only; anything else is FALSE and leaves the item as it was.
BOOL WinSetClipbrdData(HAB hab, ULONG_PTR ulData, ULONG fmt, ULONG fmtInfo);
// Closes the clipboard; a new non-private text is then copied to the desktop's clipboard.
BOOL WinCloseClipbrd(HAB hab);
