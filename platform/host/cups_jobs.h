// What the queued printer asks of the scheduler: a destination's default page, and sending a
// finished PDF document as one job. Both are bounded in time (bounded_call.h), so a scheduler
// that hangs makes them fail rather than hold the caller; on failure they give the reason for
// the user. Called on the printing thread.
#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <string>

namespace platform::host {

struct DestinationPage {
    std::string driver; // make and model; empty for a raw queue
    QPageLayout layout; // the default media, its imageable area as margins, the orientation
    long dpi = 0;       // the default resolution, dots per inch
};

// For a raw queue (no driver) only the driver is set, empty.
bool query_destination_page(const std::string& queue, DestinationPage* page, std::string* error);

// Sends the PDF to the queue as one job named title (the document's name too). False when the
// scheduler did not take it whole; a job it had begun is cancelled then.
bool submit_pdf_job(const std::string& queue, const std::string& title, const QByteArray& pdf,
                    int* job_id, std::string* error);

} // namespace platform::host
