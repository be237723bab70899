// Check marks and disabled states of the main window's menu items.
#include "main_window.h"
#include "pmwin.h"

// Touches no menu: it stores the mode that the print and export commands compare with 1 before
// they act.
void CheckPulldown(PPARM pparm, LONG lMode) {
    pparm->lDrawKind = lMode;
}

MRESULT EnableMenuItem(HWND hwndMenu, USHORT usId, BOOL fEnable) {
    // The second parameter pairs a mask with the new value, so other attributes stay.
    return WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(usId, TRUE),
                      MPFROM2SHORT(MIA_DISABLED, fEnable ? 0 : MIA_DISABLED));
}

MRESULT CheckMenuItem(HWND hwndMenu, USHORT usId, BOOL fCheck) {
    return WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(usId, TRUE),
                      MPFROM2SHORT(MIA_CHECKED, fCheck ? MIA_CHECKED : 0));
}
