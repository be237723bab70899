// Dialog controls: their styles, control data, the messages the program sends them and the
// notifications they send to their owner (the dialog) as WM_CONTROL with mp1 =
// MPFROM2SHORT(id, notification). Every control's text is its window text (WinQueryWindowText,
// WinSetWindowText). Main thread only.
#pragma once

#include "pmtypes.h"

// Window styles shared by controls.
constexpr ULONG WS_TABSTOP = 0x00020000u;
constexpr ULONG WS_GROUP = 0x00010000u;
constexpr ULONG WS_DISABLED = 0x40000000u;

// Static text (WC_STATIC).
constexpr ULONG SS_TEXT = 0x0001;
constexpr ULONG DT_LEFT = 0x0000;
constexpr ULONG DT_CENTER = 0x0100;
constexpr ULONG DT_RIGHT = 0x0200;
constexpr ULONG DT_VCENTER = 0x0400;
constexpr ULONG DT_WORDBREAK = 0x4000;

// Entry field (WC_ENTRYFIELD). A field takes at most 255 characters until EM_SETTEXTLIMIT
// (mp1 the limit) says otherwise; a text set longer than the limit is cut to it.
constexpr ULONG ES_MARGIN = 0x0008;
constexpr ULONG ES_AUTOSCROLL = 0x0004;
constexpr ULONG ES_UNREADABLE = 0x0080; // typed characters are not shown
struct ENTRYFDATA {
    USHORT cb;
    USHORT cchEditLimit;
    USHORT ichMinSel;
    USHORT ichMaxSel;
};
constexpr ULONG EM_SETTEXTLIMIT = 0x0143;

// Simple combination box (WC_COMBOBOX, CBS_SIMPLE): an entry field over an always shown
// list. Choosing a list item puts its text into the entry field. Enter in the entry field
// or a double click on an item notifies CBN_ENTER (Enter is not also the default button's).
// EM_SETTEXTLIMIT limits its entry field.
constexpr ULONG CBS_SIMPLE = 0x0001;
constexpr USHORT CBN_ENTER = 7;

// List messages, for the combination box's list.
constexpr ULONG LM_QUERYITEMCOUNT = 0x0160;
constexpr ULONG LM_INSERTITEM = 0x0161;     // mp1 index or LIT_*, mp2 text; returns the index
constexpr ULONG LM_SELECTITEM = 0x0164;     // mp1 index, mp2 TRUE/FALSE
constexpr ULONG LM_QUERYSELECTION = 0x0165; // returns the selected index or LIT_NONE
constexpr ULONG LM_QUERYITEMTEXT = 0x0168;  // mp1 MPFROM2SHORT(index, cch), mp2 buffer
constexpr ULONG LM_DELETEITEM = 0x0162;     // mp1 index; returns the items left
constexpr ULONG LM_DELETEALL = 0x016E;
constexpr SHORT LIT_END = -1;
constexpr SHORT LIT_SORTASCENDING = -2;
constexpr SHORT LIT_SORTDESCENDING = -3;
constexpr SHORT LIT_NONE = -1;
constexpr SHORT LIT_ERROR = -3;

// Buttons (WC_BUTTON): the low four style bits are the kind. A push button's BS_DEFAULT: Enter
// in the dialog presses it; BS_HELP: pressing it sends WM_HELP instead of WM_COMMAND. Automatic
// radio buttons of one dialog form one group: choosing one clears the others, and notifies
// WM_CONTROL BN_CLICKED. BM_QUERYCHECK answers 1 for the chosen one; BM_SETCHECK (mp1 TRUE or
// FALSE) chooses or clears it.
constexpr ULONG BS_PUSHBUTTON = 0x0000;
constexpr ULONG BS_AUTORADIOBUTTON = 0x0004;
constexpr ULONG BS_PRIMARYSTYLES = 0x000F;
constexpr USHORT BN_CLICKED = 1;
constexpr ULONG BM_QUERYCHECK = 0x0124;
constexpr ULONG BM_SETCHECK = 0x0125;
constexpr ULONG BS_HELP = 0x0100;
constexpr ULONG BS_DEFAULT = 0x0400;
constexpr ULONG BS_NOPOINTERFOCUS = 0x0800;

// Slider (WC_SLIDER): an arm on a scale of usScale1Increments positions (0 to count - 1).
constexpr ULONG SLS_HORIZONTAL = 0x0000;
constexpr ULONG SLS_SNAPTOINCREMENT = 0x0004;
constexpr ULONG SLS_BUTTONSLEFT = 0x0008; // arrow buttons at the left end
constexpr ULONG SLS_PRIMARYSCALE1 = 0x0000;
struct SLDCDATA {
    ULONG cbSize;
    USHORT usScale1Increments;
    USHORT usScale1Spacing; // 0: spread over the control's width
    USHORT usScale2Increments;
    USHORT usScale2Spacing;
};
// SLM_SETTICKSIZE: mp1 MPFROM2SHORT(position or SMA_SETALLTICKS, length in pels).
// SLM_SETSCALETEXT: mp1 the position, mp2 the text.
// SLM_SETSLIDERINFO: mp1 MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_INCREMENTVALUE), mp2 position.
// SLM_QUERYSLIDERINFO: mp1 as above; returns the arm's position.
// Each answers FALSE for a position off the scale.
constexpr ULONG SLM_QUERYSLIDERINFO = 0x0369;
constexpr ULONG SLM_SETSCALETEXT = 0x036B;
constexpr ULONG SLM_SETSLIDERINFO = 0x036C;
constexpr ULONG SLM_SETTICKSIZE = 0x036D;
constexpr USHORT SMA_SLIDERARMPOSITION = 0x0001;
constexpr USHORT SMA_INCREMENTVALUE = 0x0001;
constexpr USHORT SMA_SETALLTICKS = 0xFFFF;
