// Queued printer device contexts and their document escapes.
#include "host/device_errors.h"
#include "host/gpi_device.h"
#include "host/queued_printer.h"
#include "host/spooler_stop.h"
#include "pmgpi.h"
#include "pmspl.h"

#include <cstring>
#include <string>
#include <string_view>

using namespace platform::host;

namespace {

constexpr std::size_t max_queue_name = 127;

// DEV_ERROR is 0, so the result serves both as the failed status of DevCloseDC and DevEscape and
// as the null handle of DevOpenDC.
LONG fail(DeviceError id, std::string reason) {
    set_device_error(id, std::move(reason));
    return DEV_ERROR;
}

// A text field of the open data: null when the program gave fewer fields than this one.
PCSZ field(LONG count, LONG index, PCSZ value) {
    return count > index ? value : nullptr;
}

// Without a dot, find gives npos and substr keeps the whole text: "PSCRIPT.Model 4" becomes
// "PSCRIPT", and "PSCRIPT" stays as it is.
std::string up_to_first_dot(std::string_view text) {
    return std::string(text.substr(0, text.find('.')));
}

// Null for an unknown handle and for a window or picture context alike. The shared pointer
// returned keeps the printer alive while the caller uses it.
std::shared_ptr<QueuedPrinter> printer_of(HDC hdc) {
    auto dc = find_device_context(hdc);
    return dc ? std::dynamic_pointer_cast<QueuedPrinter>(dc->device) : nullptr;
}

} // namespace

HDC DevOpenDC(HAB, LONG lType, PCSZ pszToken, LONG lCount, PDEVOPENDATA pdopData, HDC) {
    clear_device_error();
    if (lType != OD_QUEUED)
        return fail(DeviceError::invalid_parameter, "Only queued printers can be opened.");
    if (pszToken && std::strcmp(pszToken, "*") != 0)
        return fail(DeviceError::invalid_parameter, "Unknown device token.");
    if (!pdopData || lCount < 1 || !pdopData->pszLogAddress)
        return fail(DeviceError::invalid_parameter, "No printer queue was named.");
    // Looks at no more than 128 bytes, so an overlong name is found without reading on to its end.
    // A result of 128 means too long; 127 is the longest name accepted.
    const std::size_t length = strnlen(pdopData->pszLogAddress, max_queue_name + 1);
    if (length == 0 || length > max_queue_name)
        return fail(DeviceError::invalid_parameter,
                    "The printer queue's name is empty or too long.");
    const std::string queue(pdopData->pszLogAddress, length);
    // The driver name counts only from lCount 2 and the data type only from lCount 4. With lCount
    // 1 both are null and their checks below are passed over, so the queue's name alone opens it.
    const PCSZ driver = field(lCount, 1, pdopData->pszDriverName);
    if (lCount > 2 && pdopData->pdriv)
        return fail(DeviceError::invalid_parameter, "Job properties are not supported.");
    const PCSZ data_type = field(lCount, 3, pdopData->pszDataType);
    if (data_type && std::strcmp(data_type, "PM_Q_STD") != 0)
        return fail(DeviceError::invalid_parameter, "Only the standard print data is supported.");

    DestinationPage page;
    std::string error;
    // Asked only once the arguments have passed, since this is the step that needs the spooler's
    // answer. The page it fills supplies the driver text for the checks below and the page the
    // printer is made with.
    if (!query_destination_page(queue, &page, &error))
        return fail(DeviceError::spooler, error);
    if (page.driver.empty())
        return fail(DeviceError::no_queue,
                    "The printer queue " + queue + " has no printer driver.");
    // The comparison is exact, including case. A queue whose driver text is "PSCRIPT.Model 4"
    // opens for "PSCRIPT", but not for "pscript" or for the full text.
    if (driver && up_to_first_dot(page.driver) != driver)
        return fail(DeviceError::no_queue, "The printer queue " + queue + " uses the driver " +
                                               page.driver + ", not " + driver + ".");
    return add_device_context(std::make_shared<QueuedPrinter>(queue, page), 0);
}

LONG DevCloseDC(HDC hdc) {
    clear_device_error();
    auto dc = find_device_context(hdc);
    // A context with a window handle belongs to that window, so it is refused here and stays in
    // place.
    if (!dc || dc->hwnd != 0)
        return fail(DeviceError::invalid_handle, "Not a device context that can be closed.");
    // The document is dropped before the handle is removed. Picture pages fail this cast and are
    // just removed, which is why closing one unsaved writes nothing.
    if (auto printer = std::dynamic_pointer_cast<QueuedPrinter>(dc->device)) {
        std::string ignored; // closing with no document open is the usual case
        printer->abort_document(&ignored);
    }
    remove_device_context(hdc);
    return DEV_OK;
}

LONG DevEscape(HDC hdc, LONG lCode, LONG lInCount, const BYTE* pbInData, LONG* plOutCount,
               BYTE* pbOutData) {
    clear_device_error();
    const auto printer = printer_of(hdc);
    if (!printer)
        return fail(DeviceError::invalid_handle, "Not a printer device context.");
    // The document calls fill this text when they fail; it becomes the reason that the caller can
    // query.
    std::string error;
    bool is_done = false;
    switch (lCode) {
    case DEVESC_STARTDOC: {
        std::string name;
        if (pbInData && lInCount > 0) {
            const auto* text = reinterpret_cast<const char*>(pbInData);
            // The name ends at the first zero or after lInCount bytes, whichever comes first: 10
            // bytes holding "Letter", a zero and three more bytes give "Letter". Missing input
            // leaves the name empty.
            name.assign(text, strnlen(text, static_cast<std::size_t>(lInCount)));
        }
        is_done = printer->start_document(name, &error);
        break;
    }
    case DEVESC_NEWFRAME:
        is_done = printer->new_frame(&error);
        break;
    case DEVESC_ENDDOC: {
        int job_id = 0;
        is_done = printer->end_document(&job_id, &error);
        // plOutCount holds the buffer's size on entry and the bytes written on return. A missing
        // or too small buffer does not fail the call: the job has been sent already, so the count
        // is set to 0 and the result is still DEV_OK.
        if (plOutCount) {
            const LONG id = job_id;
            if (is_done && pbOutData && *plOutCount >= static_cast<LONG>(sizeof id)) {
                std::memcpy(pbOutData, &id, sizeof id);
                *plOutCount = sizeof id;
            } else {
                *plOutCount = 0;
            }
        }
        // Returns here to report a spooler error; the shared return below would report a wrong
        // state, which suits the escapes that do not send the job.
        if (!is_done)
            return fail(DeviceError::spooler, error);
        break;
    }
    case DEVESC_ABORTDOC:
        is_done = printer->abort_document(&error);
        break;
    default:
        return fail(DeviceError::invalid_parameter, "Unknown device escape.");
    }
    return is_done ? DEV_OK : fail(DeviceError::wrong_state, error);
}

void DevStopSpooling(BOOL fStop) {
    // Compares with FALSE so that a nonzero value other than TRUE also stops spooling.
    set_spooler_stopped(fStop != FALSE);
}
