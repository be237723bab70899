// The system profile's spooler applications, made from the spooler view.
#include "host/spooler_profile.h"

#include "host/device_errors.h"
#include "host/spooler_view.h"

namespace platform::host {

ProfileData spooler_profile() {
    const SpoolerView view = spooler_view();
    // Clearing on an answer keeps an older failure from being taken for this read's. Silence sets
    // only the reason, and the data is still built from whatever the view holds.
    if (view.silence.empty())
        clear_device_error();
    else
        set_device_reason(view.silence);
    ProfileData data;
    if (!view.default_name.empty())
        data.set("PM_SPOOLER", "QUEUE", view.default_name + ";", true);
    for (const SpoolerDestination& destination : view.destinations) {
        // Driver "PSCRIPT" and device "Model 4" give "PSCRIPT.Model 4;". A destination without a
        // driver keeps its key, with an empty value.
        const std::string value = destination.driver.empty()
                                      ? std::string()
                                      : destination.driver + "." + destination.device + ";";
        data.set("PM_SPOOLER_QUEUE_DD", destination.name, value, true);
    }
    return data;
}

} // namespace platform::host
