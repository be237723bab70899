// The spooler's settings as applications of the system profile, read from the spooler view
// (spooler_view.h) at each call:
//   "PM_SPOOLER"          key "QUEUE": the default destination's name and ";" (absent when
//                         there is no default destination)
//   "PM_SPOOLER_QUEUE_DD" a key per destination: its driver, ".", its device and ";", or an
//                         empty value for a destination without a printer driver
// The profile calls (PrfQueryProfileString, PrfQueryProfileSize) answer from here for these two
// applications on HINI_PROFILE and HINI_SYSTEMPROFILE; the user profile has no spooler
// settings. Any thread; bounded in time like the spooler view.
#pragma once

#include "pmtypes.h"

namespace platform::host {

// Whether app names one of the spooler's applications (exact, case-sensitive).
bool is_spooler_application(PCSZ app);

// The value of app/key zero-terminated, or with key null the key list (each name followed by
// a zero byte, the list ended by an empty name), copied into buffer (cut to cb bytes, the
// last byte copied always zero). Returns the bytes copied, the final zero included; 0 when
// there is no such application or key (buffer is left alone then).
ULONG query_spooler_profile(PCSZ app, PCSZ key, PSZ buffer, ULONG cb);

// The size query_spooler_profile would copy with an unlimited buffer; false when there is no
// such application or key.
bool query_spooler_profile_size(PCSZ app, PCSZ key, ULONG* size);

} // namespace platform::host
