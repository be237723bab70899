/*
 * Asks a CUPS queue for its default page and sends finished PDF data to it as print jobs. Each of
 * the two public calls copies its arguments into a piece of work that run_bounded runs on a thread
 * of its own. There the work opens its own CupsConnection, finds the destination and fills an
 * Outcome, which the public call copies to the caller's pointers. Two limits are stacked: the
 * connection's deadline makes CUPS calls fail, and the caller waits a little longer, so that the
 * worker's own error text can still arrive.
 */
#include "cups_jobs.h"

#include "bounded_call.h"
#include "cups_connection.h"

#include <QMarginsF>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <cmath>
#include <cstdio>

namespace platform::host {
namespace {

using namespace std::chrono_literals;

constexpr auto connect_limit = 2s;
// This limit and job_limit count from the creation of the connection, so the time spent connecting
// is part of them.
constexpr auto page_query_limit = 5s;
constexpr auto job_limit = 30s;
// How long past its own limits a call may take before the caller stops waiting for it.
constexpr auto grace = 1s;
// Used when a destination does not say its resolution.
constexpr long fallback_dpi = 300;

// CUPS gives paper sizes and margins in hundredths of a millimetre: 21000 is 210 mm.
double mm(int hundredths) {
    return hundredths / 100.0;
}

// The default resolution in dots per inch: 0 when the destination reports a resolution of 0
// (which no page can be drawn at), the fallback when it reports none.
long default_dpi(http_t* http, cups_dest_t* dest, cups_dinfo_t* info) {
    ipp_attribute_t* attr = cupsFindDestDefault(http, dest, info, "printer-resolution");
    if (!attr || ippGetValueTag(attr) != IPP_TAG_RESOLUTION)
        return fallback_dpi;
    int y = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int x = ippGetResolution(attr, 0, &y, &units);
    if (x <= 0)
        return 0;
    // Only the horizontal resolution is used. Dots per centimetre are converted and rounded: 118
    // gives 299.72, so 300.
    return units == IPP_RES_PER_CM ? std::lround(x * 2.54) : x;
}

// Answers -1 for a missing value, because 0 is a real margin on borderless paper.
int integer_in(ipp_t* collection, const char* name) {
    ipp_attribute_t* attr = ippFindAttribute(collection, name, IPP_TAG_INTEGER);
    return attr ? ippGetInteger(attr, 0) : -1;
}

// The default media with its margins: media-col-default, which has them all, else the
// default media by name, else whatever the library takes for the default.
bool default_media(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, cups_size_t* size) {
    ipp_attribute_t* name = cupsFindDestDefault(http, dest, info, "media");
    const char* media =
        name && ippGetValueTag(name) == IPP_TAG_KEYWORD ? ippGetString(name, 0, nullptr) : nullptr;
    ipp_attribute_t* col = cupsFindDestDefault(http, dest, info, "media-col");
    if (col && ippGetValueTag(col) == IPP_TAG_BEGIN_COLLECTION) {
        ipp_t* media_col = ippGetCollection(col, 0);
        ipp_attribute_t* size_attr =
            ippFindAttribute(media_col, "media-size", IPP_TAG_BEGIN_COLLECTION);
        ipp_t* media_size = size_attr ? ippGetCollection(size_attr, 0) : nullptr;
        cups_size_t found{};
        found.width = media_size ? integer_in(media_size, "x-dimension") : -1;
        found.length = media_size ? integer_in(media_size, "y-dimension") : -1;
        found.left = integer_in(media_col, "media-left-margin");
        found.right = integer_in(media_col, "media-right-margin");
        found.top = integer_in(media_col, "media-top-margin");
        found.bottom = integer_in(media_col, "media-bottom-margin");
        // A margin may be 0 but a dimension may not. One missing value, read as -1, rejects the
        // whole collection, and the search goes on with the media name.
        if (found.width > 0 && found.length > 0 && found.left >= 0 && found.right >= 0 &&
            found.top >= 0 && found.bottom >= 0) {
            std::snprintf(found.media, sizeof found.media, "%s", media ? media : "");
            *size = found;
            return true;
        }
    }
    if (media && cupsGetDestMediaByName(http, dest, info, media, 0, size))
        return true;
    return cupsGetDestMediaDefault(http, dest, info, 0, size) != 0;
}

// A destination that reports no orientation counts as portrait.
bool is_landscape(http_t* http, cups_dest_t* dest, cups_dinfo_t* info) {
    ipp_attribute_t* attr = cupsFindDestDefault(http, dest, info, "orientation-requested");
    if (!attr || ippGetValueTag(attr) != IPP_TAG_ENUM)
        return false;
    const int value = ippGetInteger(attr, 0);
    return value == IPP_ORIENT_LANDSCAPE || value == IPP_ORIENT_REVERSE_LANDSCAPE;
}

// Runs on the worker thread and fills the page step by step. Success with an empty driver means a
// raw queue, and then the resolution and layout are left as they were.
bool ask_destination_page(const std::string& queue, DestinationPage* page, std::string* error) {
    CupsConnection connection(connect_limit, page_query_limit);
    if (!connection.is_open()) {
        *error = connection.failure_text();
        return false;
    }
    DestPtr dest{cupsGetNamedDest(connection.http(), queue.c_str(), nullptr)};
    // A null destination has two causes, and the deadline tells them apart: a silent scheduler or
    // a queue that is not there.
    if (!dest) {
        *error = connection.is_past_deadline() ? connection.failure_text()
                                               : "The printer queue " + queue + " does not exist.";
        return false;
    }
    page->driver = destination_driver(*dest);
    if (page->driver.empty())
        return true; // a raw queue: there is no page to draw on
    DestInfoPtr info{cupsCopyDestInfo(connection.http(), dest.get())};
    if (!info) {
        *error = connection.failure_text();
        return false;
    }
    cups_size_t size{};
    if (!default_media(connection.http(), dest.get(), info.get(), &size) || size.width <= 0 ||
        size.length <= 0) {
        *error = "The printer queue " + queue + " has no default paper size.";
        return false;
    }
    page->dpi = default_dpi(connection.http(), dest.get(), info.get());
    if (page->dpi <= 0) {
        *error = "The printer queue " + queue + " reports a resolution of 0.";
        return false;
    }
    // Margins as the paper is fed (portrait); a landscape page turns them a quarter turn
    // counter-clockwise with it: the paper's bottom edge becomes the page's left edge.
    QMarginsF margins(mm(size.left), mm(size.top), mm(size.right), mm(size.bottom));
    const bool landscape = is_landscape(connection.http(), dest.get(), info.get());
    // QMarginsF takes left, top, right, bottom. Paper margins of left 3, top 5, right 4 and bottom
    // 12 become left 12, top 3, right 5 and bottom 4 on the landscape page.
    if (landscape)
        margins = QMarginsF(mm(size.bottom), mm(size.left), mm(size.top), mm(size.right));
    // The size stays as the paper is fed; the orientation given to QPageLayout swaps width and
    // height. The fuzzy match lets a size that is slightly off still count as a standard one.
    const QPageSize paper(QSizeF(mm(size.width), mm(size.length)), QPageSize::Millimeter,
                          QString::fromUtf8(size.media), QPageSize::FuzzyMatch);
    page->layout = QPageLayout(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                               margins, QPageLayout::Millimeter);
    // An invalid layout has an empty paint rectangle too, so this check also covers paper that Qt
    // does not accept.
    if (page->layout.paintRect(QPageLayout::Millimeter).isEmpty()) {
        *error = "The printer queue " + queue + " has no printable area.";
        return false;
    }
    return true;
}

// The CUPS calls must keep this order: create the job, start its document, write the data, finish
// the document. The job id is handed out only when all of them succeed.
bool send_pdf_job(const std::string& queue, const std::string& title, const QByteArray& pdf,
                  int* job_id, std::string* error) {
    CupsConnection connection(connect_limit, job_limit);
    if (!connection.is_open()) {
        *error = connection.failure_text();
        return false;
    }
    http_t* http = connection.http();
    DestPtr dest{cupsGetNamedDest(http, queue.c_str(), nullptr)};
    if (!dest) {
        *error = connection.is_past_deadline() ? connection.failure_text()
                                               : "The printer queue " + queue + " does not exist.";
        return false;
    }
    DestInfoPtr info{cupsCopyDestInfo(http, dest.get())};
    if (!info) {
        *error = connection.failure_text();
        return false;
    }
    int id = 0;
    // Status values up to IPP_STATUS_OK_CONFLICTING are successes, some with remarks about ignored
    // or conflicting options; only higher ones are failures. A job must also have a positive id.
    if (cupsCreateDestJob(http, dest.get(), info.get(), &id, title.c_str(), 0, nullptr) >
            IPP_STATUS_OK_CONFLICTING ||
        id <= 0) {
        *error = connection.failure_text();
        return false;
    }
    // The error text is taken first, because cancelling the job would replace the last CUPS error
    // it is read from.
    const auto give_up = [&] {
        *error = connection.failure_text();
        // A job that was begun is withdrawn, on a connection of its own when this one is spent.
        if (!connection.is_past_deadline()) {
            cupsCancelDestJob(http, dest.get(), id);
            return false;
        }
        // Waits on the spent connection would end at once, so the cancel gets a new one, with two
        // seconds for connecting and cancelling together.
        CupsConnection again(connect_limit, connect_limit);
        if (again.is_open())
            cupsCancelDestJob(again.http(), dest.get(), id);
        return false;
    };
    // The final 1 marks this as the job's last document, so the scheduler need not wait for more.
    // HTTP_STATUS_CONTINUE is its leave to send the data.
    if (cupsStartDestDocument(http, dest.get(), info.get(), id, title.c_str(), CUPS_FORMAT_PDF, 0,
                              nullptr, 1) != HTTP_STATUS_CONTINUE)
        return give_up();
    const bool is_written =
        cupsWriteRequestData(http, pdf.constData(), static_cast<size_t>(pdf.size())) ==
        HTTP_STATUS_CONTINUE;
    // The request is finished even after a failed write, so that the connection is in step.
    const ipp_status_t finished = cupsFinishDestDocument(http, dest.get(), info.get());
    if (!is_written || finished > IPP_STATUS_OK_CONFLICTING)
        return give_up();
    *job_id = id;
    return true;
}

// Carries all results by value, so that work which ends after its caller has gone writes to no
// memory of the caller.
struct Outcome {
    bool is_done = false;
    std::string error;
    DestinationPage page;
    int job_id = 0;
};

// Why a bounded call came back without its result.
std::string silent_text() {
    // A stop and a passed limit both leave no result, so the stop is asked about first to give the
    // right reason.
    return is_spooler_stopped() ? kSpoolingStoppedText : silent_spooler_text();
}

} // namespace

// Waits at most 6 seconds, the query limit plus the grace. Without a result only the error is
// written; after a failed query the page may be partly filled, so it counts only when the answer
// is true.
bool query_destination_page(const std::string& queue, DestinationPage* page, std::string* error) {
    const auto outcome = run_bounded<Outcome>(
        [queue] {
            Outcome o;
            o.is_done = ask_destination_page(queue, &o.page, &o.error);
            return o;
        },
        page_query_limit + grace);
    if (!outcome) {
        *error = silent_text();
        return false;
    }
    *error = outcome->error;
    *page = outcome->page;
    return outcome->is_done;
}

bool submit_pdf_job(const std::string& queue, const std::string& title, const QByteArray& pdf,
                    int* job_id, std::string* error) {
    // The captured QByteArray shares its bytes with the caller's through a thread-safe reference
    // count, so a large document is not copied, yet lives as long as the work.
    const auto outcome = run_bounded<Outcome>(
        [queue, title, pdf] {
            Outcome o;
            o.is_done = send_pdf_job(queue, title, pdf, &o.job_id, &o.error);
            return o;
        },
        job_limit + grace);
    // No result does not prove that nothing is printed: the work goes on without the caller and
    // may still deliver the job, so sending it again can print it twice.
    if (!outcome) {
        *error = silent_text();
        return false;
    }
    *error = outcome->error;
    *job_id = outcome->job_id;
    return outcome->is_done;
}

} // namespace platform::host
