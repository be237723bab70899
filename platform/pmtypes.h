// Basic types of the window-system layer: fixed-width integers, handles, message parameters and
// the small records (points, rectangles, sizes, the date-time record) that every other layer
// header passes around. Handles are 32-bit numbers that name objects inside the layer; 0 is
// never a valid handle. Message parameters are pointer-sized so that a text or a record address
// can travel in a posted message. Header only; any thread may use it.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = std::int32_t;
using LONG = std::int32_t;
using LONGLONG = std::int64_t; // calendar moments, which outgrow 32 bits in 2038
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using BYTE = std::uint8_t;
using CHAR = char;
using UCHAR = unsigned char;
using APIRET = ULONG;
using ERRORID = ULONG;
using FIXED = std::int32_t; // 16.16 fixed point
using PSZ = char*;
using PCSZ = const char*;
using PVOID = void*;
using ULONG_PTR = std::uintptr_t; // an integer that can carry an address

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

using HANDLE32 = std::uint32_t;
using HAB = HANDLE32;
using HMQ = HANDLE32;
using HWND = HANDLE32;
using HPS = HANDLE32;
using HDC = HANDLE32;
using HRGN = HANDLE32;
using HPOINTER = HANDLE32;
using HMTX = HANDLE32;
using HEV = HANDLE32;
using HMODULE = HANDLE32;
using HSWITCH = HANDLE32;
using PID = ULONG;
using TID = ULONG;

using MPARAM = void*;
using MRESULT = void*;

constexpr HWND HWND_DESKTOP = 1;
constexpr HWND HWND_TOP = 3;
constexpr HWND NULLHANDLE = 0;

inline MPARAM MPFROMLONG(std::intptr_t l) {
    return reinterpret_cast<MPARAM>(l);
}
inline MPARAM MPFROMP(const void* p) {
    return const_cast<void*>(p);
}
inline MPARAM MPFROMHWND(HWND h) {
    return MPFROMLONG(static_cast<std::intptr_t>(h));
}
inline MPARAM MPFROMSHORT(USHORT s) {
    return MPFROMLONG(s);
}
inline MPARAM MPFROM2SHORT(USHORT lo, USHORT hi) {
    return MPFROMLONG(static_cast<std::intptr_t>((static_cast<ULONG>(hi) << 16) | lo));
}
inline ULONG LONGFROMMP(MPARAM mp) {
    return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mp));
}
inline void* PVOIDFROMMP(MPARAM mp) {
    return mp;
}
inline HWND HWNDFROMMP(MPARAM mp) {
    return LONGFROMMP(mp);
}
inline USHORT SHORT1FROMMP(MPARAM mp) {
    return static_cast<USHORT>(LONGFROMMP(mp) & 0xFFFF);
}
inline USHORT SHORT2FROMMP(MPARAM mp) {
    return static_cast<USHORT>(LONGFROMMP(mp) >> 16);
}
inline MRESULT MRFROMLONG(std::intptr_t l) {
    return reinterpret_cast<MRESULT>(l);
}
inline ULONG LONGFROMMR(MRESULT mr) {
    return LONGFROMMP(mr);
}

inline FIXED MAKEFIXED(SHORT whole, USHORT fraction) {
    return static_cast<FIXED>((static_cast<ULONG>(static_cast<USHORT>(whole)) << 16) | fraction);
}

struct POINTL {
    LONG x;
    LONG y;
};

struct RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
};

struct SIZEL {
    LONG cx;
    LONG cy;
};

struct SIZEF {
    FIXED cx;
    FIXED cy;
};

// The calendar date and time as the program reads it.
struct DATETIME {
    UCHAR hours;
    UCHAR minutes;
    UCHAR seconds;
    UCHAR hundredths;
    UCHAR day;
    UCHAR month;
    USHORT year;
    SHORT timezone; // minutes from UTC, as the host reports it
    UCHAR weekday;  // 0 Sunday .. 6 Saturday
};

// Window position record, as the frame reports it with its minimize and maximize flags.
struct SWP {
    ULONG fl;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind;
    HWND hwnd;
};

constexpr ULONG SWP_SIZE = 0x0001;
constexpr ULONG SWP_MOVE = 0x0002;
constexpr ULONG SWP_ZORDER = 0x0004;
constexpr ULONG SWP_SHOW = 0x0008;
constexpr ULONG SWP_HIDE = 0x0010;
constexpr ULONG SWP_ACTIVATE = 0x0080;
constexpr ULONG SWP_MAXIMIZE = 0x0800;
constexpr ULONG SWP_MINIMIZE = 0x0400;
constexpr ULONG SWP_RESTORE = 0x1000;
