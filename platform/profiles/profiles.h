// Profile services: files of named applications, each holding named keys with a text or a
// binary value, as the program keeps its settings. A handle names one open profile file; the
// file is held under an advisory lock from PrfOpenProfile to PrfCloseProfile (other programs
// opening it wait), is read afresh when it is opened, and every write replaces it on disk
// atomically before the call returns. Names are compared exactly (case matters) and may hold
// any byte except zero; the file format is described in host/profile_format.h.
//
// A key list (PrfQueryProfileString or PrfQueryProfileData with a null key) is the key names of
// the application one after another, each ended by a zero byte, and one more zero byte; with a
// null application it is the list of application names. A list cut to a buffer keeps only the
// names that fit whole, still ended by the extra zero byte.
//
// HINI_PROFILE (and HINI_USERPROFILE, HINI_SYSTEMPROFILE) name the system's settings: they read
// what the layer presents there (the spooler's view) and refuse writes.
//
// Threads: any thread may call these; one handle is best used by one thread at a time (each
// call is atomic on its own). Open a profile file again only after closing it, or from a
// thread that will not wait for the holder: a second open of a file held by this process
// shares the holder's open file.
#pragma once

#include "pmtypes.h"

using HINI = HANDLE32;
constexpr HINI HINI_PROFILE = 0xFFFFFFFFu;
constexpr HINI HINI_USERPROFILE = 0xFFFFFFFEu;
constexpr HINI HINI_SYSTEMPROFILE = 0xFFFFFFFDu;

// Opens the profile file; the name may be a program path (drive letter, backslashes) and an
// existing file is found ignoring case. A missing file opens empty and is created, as named, by
// the first write; nothing is created for reading. Another program's lock is waited for at most
// 10 s; then the profile reads as empty and its writes fail (until the other program lets go).
// 0 on failure (the reason is in PrfQueryLastErrorText).
HINI PrfOpenProfile(HAB hab, PCSZ fileName);
// FALSE when hini is not an open profile.
BOOL PrfCloseProfile(HINI hini);

// Copies the text of the key (at most cbBuf bytes, the terminating zero included) into buf;
// when the key is absent, the default text instead (or an empty text with no default). With a
// null key, the key list of the application; with a null application, the application list.
// Returns the bytes written including the terminating zero, 0 when nothing was found and no
// default was given.
ULONG PrfQueryProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ defaultText, PVOID buf,
                            ULONG cbBuf);
// Copies at most *pcbBuf bytes of the value (a text value with its terminating zero) and sets
// *pcbBuf to the bytes copied. FALSE when the key is absent (buffer untouched). Null key or
// application: the lists, as above.
BOOL PrfQueryProfileData(HINI hini, PCSZ app, PCSZ key, PVOID buf, ULONG* pcbBuf);
// The size in bytes of what PrfQueryProfileData would give in full; FALSE when absent.
BOOL PrfQueryProfileSize(HINI hini, PCSZ app, PCSZ key, ULONG* pcbData);

// Writes a text value. A null text deletes the key; a null key deletes the whole application.
// Returns TRUE when the file on disk holds the change; on FALSE the file is as it was and the
// reason is in PrfQueryLastErrorText.
BOOL PrfWriteProfileString(HINI hini, PCSZ app, PCSZ key, PCSZ text);
// Writes cbData bytes of binary data. Null data deletes the key; a null key the application.
BOOL PrfWriteProfileData(HINI hini, PCSZ app, PCSZ key, const void* data, ULONG cbData);

// The reason the calling thread's last failed open or write gave, as one line for the user that
// names the file ("FILE: why"), copied zero-terminated into pszText, cut to cbText bytes;
// returns the length copied, without the zero (0 when none failed).
ULONG PrfQueryLastErrorText(PSZ pszText, ULONG cbText);
// Where the open profile file is damaged, as one line for the user ("FILE, line N: what was
// wrong"), copied as above; 0 when it is sound (or once a write has replaced it).
ULONG PrfQueryProfileDamage(HINI hini, PSZ pszText, ULONG cbText);
