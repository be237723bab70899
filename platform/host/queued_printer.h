// The queued printer: a PDF page device on a spooler queue. The page is the queue's default
// page (cups_jobs.h); its pels are the imageable area at the default resolution. Drawing
// reaches the page only while a document is open; a new frame ends the page and the next
// drawing starts another. End of document sends the document as one PDF job; abort, or the
// end of the device, drops it and sends nothing.
// One thread uses a printer at a time (the device still guards its painter).
#pragma once

#include "cups_jobs.h"
#include "page_device.h"

#include <QBuffer>
#include <QByteArray>
#include <memory>
#include <string>

class QPdfWriter;

namespace platform::host {

class QueuedPrinter final : public PageDevice {
  public:
    QueuedPrinter(std::string queue, const DestinationPage& page);
    ~QueuedPrinter() override;

    bool start_document(const std::string& name, std::string* error);
    bool new_frame(std::string* error);
    bool end_document(int* job_id, std::string* error);
    bool abort_document(std::string* error);

  private:
    void before_paint() override;
    void drop_document();

    std::string m_queue;
    QPageLayout m_layout;
    std::string m_document;
    bool m_is_open = false;
    bool m_is_frame_ended = false;
    QByteArray m_bytes;
    QBuffer m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
};

} // namespace platform::host
