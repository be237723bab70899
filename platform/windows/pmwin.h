// Window services: anchor blocks, message queues, window classes and windows, frames with menus
// and accelerators from the program's resource tables, timers, message boxes, mouse pointers,
// system values and the task list.
//
// Threads. A thread that calls WinCreateMsgQueue owns a queue; windows belong to the queue of
// the thread that creates them. WinPostMsg and WinPostQueueMsg may be called from any thread
// and wake the receiving thread. WinSendMsg calls the window procedure directly on the
// window's own thread; from another thread it hands the call to the window's thread and waits,
// running the calls handed to its own thread meanwhile. No wait of the layer polls: a post, a
// reply, a semaphore change or an advance of the layer clock wakes the waiter.
// WinInvalidateRect, WinQueryPointerPos, WinSetPointer, WinMapWindowPoints, WinQueryWindowRect,
// WinWindowFromID, WinGetPS, WinReleasePS and WinFillRect are safe from any thread and answer
// alike on every thread. Every other call belongs to the window's thread. The main thread's queue
// is served inside the host's event loop: WinGetMsg there keeps the host's windows alive while it
// waits.
//
// Timer and paint messages are made when the queue is read: WM_TIMER when a timer is due and no
// earlier message of the same timer waits, WM_PAINT for an invalidated window when no other
// message waits.
#pragma once

#include "pmtypes.h"

// ---- messages ----
constexpr ULONG WM_NULL = 0x0000;
constexpr ULONG WM_CREATE = 0x0001;
constexpr ULONG WM_DESTROY = 0x0002;
constexpr ULONG WM_SIZE = 0x0007;
constexpr ULONG WM_COMMAND = 0x0020;
constexpr ULONG WM_CONTROL = 0x0030;
constexpr ULONG WM_INITDLG = 0x003B;
constexpr ULONG WM_CLOSE = 0x0029;
constexpr ULONG WM_QUIT = 0x002A;
constexpr ULONG WM_PAINT = 0x0023;
constexpr ULONG WM_TIMER = 0x0024;
constexpr ULONG WM_HELP = 0x0022;
constexpr ULONG WM_INITMENU = 0x0033;
constexpr ULONG WM_ERASEBACKGROUND = 0x004F;
constexpr ULONG WM_MINMAXFRAME = 0x0046;
constexpr ULONG WM_CHAR = 0x007A;
// The pointer moved over a client window (posted): mp1 = MPFROM2SHORT(x, y), the pel under the
// pointer in the client's coordinates, y up from the bottom row; mp2 = 0. It comes also while
// the pointer is over a child of the client, in the client's coordinates.
constexpr ULONG WM_MOUSEMOVE = 0x0070;
// The pointer left a client window (posted); mp1 and mp2 are 0.
constexpr ULONG WM_MOUSELEAVE = 0x041F;
constexpr ULONG WM_USER = 0x1000; // 4096: the program's own messages start here

// Help manager messages.
constexpr ULONG HM_DISPLAY_HELP = 0x0222;
constexpr ULONG HM_QUERY_KEYS_HELP = 0x022B;
constexpr ULONG HM_ERROR = 0x022C;
constexpr ULONG HM_RESOURCEID = 0;
constexpr ULONG HMERR_NO_MEMORY = 8199;
constexpr ULONG HMERR_LOAD_DLL = 0x1006;
constexpr ULONG HMERR_OPEN_LIB_FILE = 0x1003;
constexpr ULONG HMERR_RESOURCE_NOT_FOUND = 0x1013;

// Sources of WM_COMMAND (SHORT1FROMMP(mp2)).
constexpr USHORT CMDSRC_PUSHBUTTON = 1;
constexpr USHORT CMDSRC_MENU = 2;
constexpr USHORT CMDSRC_ACCELERATOR = 3;
constexpr USHORT CMDSRC_OTHER = 0;

// A queued message.
struct QMSG {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    ULONG time;
    POINTL ptl;
};

using PFNWP = MRESULT (*)(HWND, ULONG, MPARAM, MPARAM);

// ---- anchor blocks and queues ----
HAB WinInitialize(ULONG options);
BOOL WinTerminate(HAB hab);
// The calling thread's queue; cmsg is the room it asks for (0: the default).
HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
// Drops what waits in the queue; a WinSendMsg from another thread that the queue has not taken
// yet returns 0 (failure) to its sender, and later sends and posts to it fail.
BOOL WinDestroyMsgQueue(HMQ hmq);
// Waits for the next message of the calling thread's queue that passes the filter (0, 0: any).
// Returns FALSE when the message taken is WM_QUIT.
BOOL WinGetMsg(HAB hab, QMSG* pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast);
// Looks at the calling thread's queue without waiting; PM_REMOVE takes the message found.
constexpr ULONG PM_REMOVE = 1;
constexpr ULONG PM_NOREMOVE = 0;
BOOL WinPeekMsg(HAB hab, QMSG* pqmsg, HWND hwndFilter, ULONG msgFirst, ULONG msgLast, ULONG fl);
MRESULT WinDispatchMsg(HAB hab, const QMSG* pqmsg);
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2);
// Returns the procedure's answer, or 0 when the window or its queue is gone.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- error information ----
struct ERRINFO {
    ULONG cbFixedErrInfo;
    ERRORID idError;
    ULONG cDetailLevel;
    ULONG offaoffszMsg;
    ULONG offBinaryData;
};
ERRINFO* WinGetErrorInfo(HAB hab);
BOOL WinFreeErrorInfo(ERRINFO* perrinfo);

// ---- classes and windows ----
constexpr ULONG CS_SIZEREDRAW = 0x0004;
constexpr ULONG CS_SYNCPAINT = 0x0200;
constexpr ULONG CS_CLIPCHILDREN = 0x2000;
constexpr ULONG CS_SAVEBITS = 0x0800;
constexpr ULONG WS_VISIBLE = 0x80000000u;
constexpr ULONG WS_CLIPCHILDREN = 0x20000000u;
constexpr ULONG WS_SAVEBITS = 0x04000000u;
constexpr ULONG WS_PARENTCLIP = 0x08000000u;

constexpr ULONG FCF_TITLEBAR = 0x00000001;
constexpr ULONG FCF_SYSMENU = 0x00000002;
constexpr ULONG FCF_MENU = 0x00000004;
constexpr ULONG FCF_SIZEBORDER = 0x00000008;
constexpr ULONG FCF_MINBUTTON = 0x00000010;
constexpr ULONG FCF_MAXBUTTON = 0x00000020;
constexpr ULONG FCF_MINMAX = FCF_MINBUTTON | FCF_MAXBUTTON;
constexpr ULONG FCF_SHELLPOSITION = 0x00000400;
constexpr ULONG FCF_TASKLIST = 0x00000800;
constexpr ULONG FCF_ICON = 0x00004000;
constexpr ULONG FCF_ACCELTABLE = 0x00008000;

BOOL WinRegisterClass(HAB hab, PCSZ className, PFNWP proc, ULONG style, ULONG cbWindowData);
// Creates a frame with its client. The client's WM_CREATE runs inside this call, after the menu
// and accelerators of resource idResources are attached. Returns 0 when the client's creation
// answered non-zero (the frame is then destroyed again).
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, ULONG* pflCreateFlags, PCSZ clientClass,
                        PCSZ title, ULONG clientStyle, HMODULE hmod, ULONG idResources,
                        HWND* phwndClient);
// A child window; WM_CREATE gets pCtlData as its first parameter.
HWND WinCreateWindow(HWND hwndParent, PCSZ className, PCSZ text, ULONG style, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     PVOID pCtlData, PVOID pPresParams);
BOOL WinDestroyWindow(HWND hwnd);
BOOL WinIsWindow(HAB hab, HWND hwnd);
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

constexpr LONG QW_PARENT = 5;
constexpr LONG QW_OWNER = 4;
HWND WinQueryWindow(HWND hwnd, LONG cmd);
constexpr ULONG FID_CLIENT = 0x8008;
constexpr ULONG FID_MENU = 0x8005;
constexpr ULONG FID_TITLEBAR = 0x8002;
constexpr ULONG FID_SYSMENU = 0x8002 + 1;
HWND WinWindowFromID(HWND hwndParent, ULONG id);
ULONG WinQueryWindowUShort(HWND hwnd, LONG index); // QWS_ID gives the window id
constexpr LONG QWS_ID = -1;

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);
BOOL WinSetWindowText(HWND hwnd, PCSZ text);
LONG WinQueryWindowText(HWND hwnd, LONG cch, PSZ buf);

// Positions are in pels relative to the parent, y up from the bottom.
BOOL WinQueryWindowRect(HWND hwnd, RECTL* prcl);
BOOL WinQueryWindowPos(HWND hwnd, SWP* pswp);
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinShowWindow(HWND hwnd, BOOL show);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinQueryWindowProcess(HWND hwnd, PID* ppid, TID* ptid);

// Invalidation and painting. A window's drawing surface keeps what was drawn; invalidating it
// asks the window's thread for a WM_PAINT.
BOOL WinInvalidateRect(HWND hwnd, const RECTL* prcl, BOOL includeChildren);
HPS WinBeginPaint(HWND hwnd, HPS hps, RECTL* prclPaint);
BOOL WinEndPaint(HPS hps);
HPS WinGetPS(HWND hwnd);
// A presentation space on the screen itself (hwndDesktop HWND_DESKTOP), for asking the
// screen's device about itself (GpiQueryDevice, DevQueryCaps); what is drawn on it shows
// nowhere. Released with WinReleasePS.
HPS WinGetScreenPS(HWND hwndDesktop);
BOOL WinReleasePS(HPS hps);
// Fills a rectangle of a presentation space in page units with a colour.
BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG color);
// The window's update region, made in hps; RGN_NULL when nothing is invalid.
constexpr LONG RGN_ERROR = 0;
constexpr LONG RGN_NULL = 1;
constexpr LONG RGN_RECT = 2;
LONG WinQueryUpdateRegion(HWND hwnd, HRGN hrgn);
BOOL WinValidateRegion(HWND hwnd, HRGN hrgn, BOOL includeChildren);
BOOL WinValidateRect(HWND hwnd, const RECTL* prcl, BOOL includeChildren);
BOOL WinMapWindowPoints(HWND hwndFrom, HWND hwndTo, POINTL* pptl, LONG count);
BOOL WinPtInRect(HAB hab, const RECTL* prcl, const POINTL* pptl);

// Focus and activation.
HWND WinQueryFocus(HWND hwndDesktop);
BOOL WinSetFocus(HWND hwndDesktop, HWND hwnd);

// ---- mouse pointer ----
constexpr LONG SPTR_ARROW = 1;
constexpr LONG SPTR_WAIT = 3;
HPOINTER WinQuerySysPointer(HWND hwndDesktop, LONG id, BOOL copy);
// The wait pointer shows while the pointer stays over the window it was set over (set while the
// pointer is over none of the program's windows, it shows nothing); when the pointer leaves
// that window the arrow comes back by itself, as the window under the pointer sets its shape.
BOOL WinSetPointer(HWND hwndDesktop, HPOINTER hptr);
BOOL WinQueryPointerPos(HWND hwndDesktop, POINTL* pptl); // desktop coordinates

// ---- system values ----
constexpr LONG SV_CXSCREEN = 20;
constexpr LONG SV_CYSCREEN = 21;
LONG WinQuerySysValue(HWND hwndDesktop, LONG id);

// ---- menus ----
constexpr ULONG MM_SETITEMATTR = 0x0192;
constexpr ULONG MM_QUERYITEMATTR = 0x0193;
constexpr USHORT MIA_CHECKED = 0x2000;
constexpr USHORT MIA_DISABLED = 0x4000;
// MM_SETITEMATTR: mp1 = MPFROM2SHORT(item id, includeSubmenus), mp2 = MPFROM2SHORT(mask, value).
// MM_QUERYITEMATTR: mp1 the same, mp2 = the mask; returns the attributes under the mask.

// ---- timers ----
// Restarting a running timer sets the new period.
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG id, ULONG periodMs);
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG id);

// ---- message boxes ----
constexpr ULONG MB_OK = 0x0000;
constexpr ULONG MB_OKCANCEL = 0x0001;
constexpr ULONG MB_CANCEL = 0x0006;
constexpr ULONG MB_YESNO = 0x0004;
constexpr ULONG MB_NOICON = 0x0000;
constexpr ULONG MB_ICONQUESTION = 0x0010;
constexpr ULONG MB_WARNING = 0x0020;
constexpr ULONG MB_INFORMATION = 0x0030;
constexpr ULONG MB_ERROR = 0x0040;
constexpr ULONG MB_ICONHAND = MB_ERROR;
constexpr ULONG MB_ICONEXCLAMATION = MB_WARNING;
constexpr ULONG MB_MOVEABLE = 0x4000;
constexpr ULONG MB_APPLMODAL = 0x0000;
constexpr ULONG MBID_OK = 1;
constexpr ULONG MBID_CANCEL = 2;
constexpr ULONG MBID_YES = 6;
constexpr ULONG MBID_NO = 7;
constexpr ULONG MBID_ERROR = 0xFFFF;
// Shows a box modal to its owner and returns the button pressed; the thread's other messages
// keep being dispatched meanwhile. A null caption shows the default caption "Error".
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ text, PCSZ caption, ULONG idWindow,
                    ULONG style);

// ---- task list ----
struct SWCNTRL {
    HWND hwnd;
    HWND hwndIcon;
    HPOINTER hprog;
    PID idProcess;
    ULONG idSession;
    ULONG uchVisibility;
    ULONG fbJump;
    char szSwtitle[64];
    ULONG bProgType;
};
constexpr ULONG SWL_VISIBLE = 4;
constexpr ULONG SWL_JUMPABLE = 2;
// The frame's entry in the desktop's task list; on this desktop it names the window's class.
HSWITCH WinAddSwitchEntry(const SWCNTRL* pswctl);

// ---- waits that keep the calling thread's window work going ----
// Like DosWaitEventSem and DosRequestMutexSem, but on a thread with a queue the layer goes on
// running the calls other threads send to it while waiting; posted messages and the host's own
// window events wait for the next read of the queue. Timed waits follow the layer clock.
APIRET WinWaitEventSem(HEV hev, ULONG timeoutMs);
APIRET WinRequestMutexSem(HMTX hmtx, ULONG timeoutMs);

// ---- strings ----
LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ buf);

// ---- focus changes and system menus (session windows) ----
// WinFocusChange gives the keyboard focus to hwnd and activates its top-level window, like
// WinSetFocus; flags must be 0. WinQueryFocus answers the layer window that has the keyboard
// focus: the one last focused inside this program, kept while another application is active,
// as long as it exists.
BOOL WinFocusChange(HWND hwndDesktop, HWND hwnd, ULONG flags);
// Sent to a frame's system menu (WinWindowFromID(frame, FID_SYSMENU)): mp1 =
// MPFROM2SHORT(item id, includeSubmenus), mp2 = MPFROM2SHORT(0, dismiss); chooses the item as
// a click would and returns TRUE, or FALSE when the menu has no such item.
constexpr ULONG MM_SELECTITEM = 0x0194;
