// Page device contexts for pictures written to PNG, SVG and PDF files.
#include "host/device_errors.h"
#include "host/gpi_device.h"
#include "host/page_device.h"
#include "host/rewrite_target.h"
#include "pmpage.h"

using namespace platform::host;

HDC DevOpenPageDC(PCSZ pszFile, LONG cx, LONG cy) {
    // Drops the reason of an earlier call, so that after a success DevQueryLastErrorText does not
    // report an old failure.
    clear_device_error();
    PageFormat format = PageFormat::png;
    // The null test comes first, as page_format_of reads the name; on success it also replaces the
    // png set above.
    if (!pszFile || !page_format_of(pszFile, &format)) {
        set_device_error(DeviceError::invalid_parameter,
                         "A picture file name ends with .png, .svg or .pdf.");
        return 0;
    }
    if (cx < 1 || cy < 1 || cx > CX_PAGE_MAX || cy > CX_PAGE_MAX) {
        set_device_error(DeviceError::invalid_parameter, "A picture is 1 to " +
                                                             std::to_string(CX_PAGE_MAX) +
                                                             " pels wide and high.");
        return 0;
    }
    // Refused before anything is drawn for it; the save looks again.
    std::filesystem::path target;
    std::string reason;
    if (!rewrite_target(pszFile, &target, &reason)) {
        set_device_error(DeviceError::not_written,
                         std::string("Cannot write ") + pszFile + ": " + reason + ".");
        return 0;
    }
    // The page is opened before it gets a handle. If open fails, the only shared pointer goes out
    // of scope here and no device context is left to close.
    auto page = std::make_shared<PicturePage>(format, pszFile, QSize(cx, cy));
    std::string error;
    if (!page->open(&error)) {
        set_device_error(DeviceError::not_written, error);
        return 0;
    }
    return add_device_context(std::move(page), 0);
}

BOOL DevSavePageDC(HDC hdc) {
    clear_device_error();
    auto dc = find_device_context(hdc);
    // An unknown handle and a context on another kind of device both end as null, so one test
    // refuses both.
    auto page = dc ? std::dynamic_pointer_cast<PicturePage>(dc->device) : nullptr;
    if (!page) {
        set_device_error(DeviceError::invalid_handle, "Not a picture device context.");
        return FALSE;
    }
    std::string error;
    // Saving does not remove the device context: the handle stays valid until DevCloseDC, whether
    // or not the file was written.
    if (!page->save(&error)) {
        set_device_error(DeviceError::not_written, error);
        return FALSE;
    }
    return TRUE;
}
