// The spooler's settings as applications of the system profile, made from the spooler view
// (spooler_view.h) at each call:
//   "PM_SPOOLER"          key "QUEUE": the default destination's name and ";" (no key, and so
//                         no application, when there is no default destination)
//   "PM_SPOOLER_QUEUE_DD" a key per destination: its driver, ".", its device and ";", or an
//                         empty text for a destination without a printer driver
// It is what the system profile handles present: set_system_profile_source(spooler_profile)
// (profile_file.h) makes PrfQueryProfileString and PrfQueryProfileSize on HINI_PROFILE answer
// from it. Any thread; bounded in time like the spooler view.
#pragma once

#include "profile_format.h"

namespace platform::host {

ProfileData spooler_profile();

} // namespace platform::host
