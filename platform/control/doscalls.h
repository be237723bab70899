// The control program: threads, mutex and event semaphores, memory blocks, sleep, the date and
// time, and file delete and copy, with the return codes the program checks. Times follow the
// layer clock (clock.h), so a test's virtual clock drives sleeps and timed waits. Paths given
// here are resolved with paths.h (drive letters, backslashes, case-insensitive names).
// Every operation may be called from any thread.
#pragma once

#include "pmtypes.h"

// Return codes.
constexpr APIRET NO_ERROR = 0;
constexpr APIRET ERROR_FILE_NOT_FOUND = 2;
constexpr APIRET ERROR_PATH_NOT_FOUND = 3;
constexpr APIRET ERROR_ACCESS_DENIED = 5;
constexpr APIRET ERROR_INVALID_HANDLE = 6;
constexpr APIRET ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr APIRET ERROR_INVALID_PARAMETER = 87;
constexpr APIRET ERROR_INTERRUPT = 95;
constexpr APIRET ERROR_DISK_FULL = 112;
constexpr APIRET ERROR_TOO_MANY_THREADS = 164;
constexpr APIRET ERROR_INVALID_ADDRESS = 487;
constexpr APIRET ERROR_TIMEOUT = 640;
constexpr APIRET ERROR_SEM_OWNER_DIED = 105;
constexpr APIRET ERROR_NOT_OWNER = 288;
constexpr APIRET ERROR_ALREADY_POSTED = 299;
constexpr APIRET ERROR_ALREADY_RESET = 300;
constexpr APIRET ERROR_THREAD_NOT_TERMINATED = 294;
constexpr APIRET ERROR_INVALID_THREADID = 309;

constexpr ULONG SEM_INDEFINITE_WAIT = 0xFFFFFFFFu;
constexpr ULONG SEM_IMMEDIATE_RETURN = 0;
constexpr ULONG DC_SEM_SHARED = 0x01;

// Threads. The requested stack size is raised to at least 1 MiB. The start argument is wide
// enough to carry an address.
using PFNTHREAD = void (*)(ULONG_PTR);
constexpr ULONG CREATE_READY = 0;
constexpr ULONG STACK_COMMITTED = 2;
constexpr ULONG DCWW_WAIT = 0;
constexpr ULONG DCWW_NOWAIT = 1;
APIRET DosCreateThread(TID* ptid, PFNTHREAD pfn, ULONG_PTR param, ULONG flags, ULONG cbStack);
// Waits for the thread *ptid to end (DCWW_WAIT) or reports whether it has (DCWW_NOWAIT).
APIRET DosWaitThread(TID* ptid, ULONG option);
// Ends the calling thread (EXIT_THREAD) or the process (EXIT_PROCESS) with the result code.
constexpr ULONG EXIT_THREAD = 0;
constexpr ULONG EXIT_PROCESS = 1;
[[noreturn]] void DosExit(ULONG action, ULONG result);
// Priority classes and deltas are recorded for the thread; the host scheduler is not changed.
constexpr ULONG PRTYS_THREAD = 2;
constexpr ULONG PRTYC_NOCHANGE = 0;
constexpr ULONG PRTYC_IDLETIME = 1;
constexpr ULONG PRTYC_REGULAR = 2;
APIRET DosSetPriority(ULONG scope, ULONG priorityClass, LONG delta, ULONG id);

// Mutex semaphores: recursive, owned by the thread that holds them.
APIRET DosCreateMutexSem(PCSZ name, HMTX* phmtx, ULONG attr, BOOL initiallyOwned);
APIRET DosRequestMutexSem(HMTX hmtx, ULONG timeoutMs);
APIRET DosReleaseMutexSem(HMTX hmtx);
APIRET DosCloseMutexSem(HMTX hmtx);

// Event semaphores.
APIRET DosCreateEventSem(PCSZ name, HEV* phev, ULONG attr, BOOL initiallyPosted);
APIRET DosPostEventSem(HEV hev);
APIRET DosResetEventSem(HEV hev, ULONG* pulPostCount);
APIRET DosWaitEventSem(HEV hev, ULONG timeoutMs);
APIRET DosCloseEventSem(HEV hev);

// Memory blocks: committed, readable and writable, zero-filled. A request of 0 bytes or one the
// host cannot satisfy fails with ERROR_NOT_ENOUGH_MEMORY (or ERROR_INVALID_PARAMETER for 0).
constexpr ULONG PAG_READ = 0x01;
constexpr ULONG PAG_WRITE = 0x02;
constexpr ULONG PAG_COMMIT = 0x10;
APIRET DosAllocMem(PVOID* ppb, ULONG cb, ULONG flags);
// Releases a block given by its start address; anything else is ERROR_INVALID_ADDRESS.
APIRET DosFreeMem(PVOID pb);

// A short sound: the desktop's bell while the program has its windows, otherwise the
// terminal's bell on standard error when that is a terminal. The host chooses the pitch and
// the length; frequency and duration are accepted as the program gives them.
APIRET DosBeep(ULONG frequency, ULONG durationMs);

// Sleep on the layer clock.
APIRET DosSleep(ULONG ms);

// The local date and time on the layer clock.
APIRET DosGetDateTime(DATETIME* pdt);

// Files. DosDelete removes one file; DosCopy copies one file, replacing the target when
// DCPY_EXISTING is given (otherwise an existing target is ERROR_ACCESS_DENIED).
constexpr ULONG DCPY_EXISTING = 0x01;
APIRET DosDelete(PCSZ fileName);
// Puts a completely written file in place of target: flushes it to disk, renames it over
// target and makes the rename durable, so that a crash leaves the old target or the new one.
APIRET DosReplaceFile(PCSZ completeFile, PCSZ target);
APIRET DosCopy(PCSZ source, PCSZ target, ULONG option);

// Memory that the layer's clipboard can take over (pmclipboard.h): a block as DosAllocMem
// gives it. The name must be null; flags OBJ_GIVEABLE | PAG_COMMIT | PAG_WRITE.
constexpr ULONG OBJ_GIVEABLE = 0x0200;
APIRET DosAllocSharedMem(PVOID* ppb, PCSZ name, ULONG cb, ULONG flags);
