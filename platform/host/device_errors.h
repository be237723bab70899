// The reason the calling thread's last failed spooler or page-device call gave, for
// DevQueryLastErrorText; the error id also goes to WinGetErrorInfo. Any thread (per thread).
#pragma once

#include "pmtypes.h"

#include <string>

namespace platform::host {

enum class DeviceError : ERRORID {
    invalid_handle = 0x2001,
    invalid_parameter = 0x2002,
    spooler = 0x2003,  // the scheduler failed, refused or did not answer
    no_queue = 0x2004, // no such queue, or one without a printer driver
    not_written = 0x2005,
    wrong_state = 0x2006, // a document escape out of order
};

void set_device_error(DeviceError id, std::string reason);
// The reason alone, for a call that answered without the spooler (from its last answer).
void set_device_reason(std::string reason);
void clear_device_error();

} // namespace platform::host
