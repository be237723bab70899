/*
 * Builds a document as a PDF in memory and hands it to a spooler queue once it ends.
 * start_document attaches a PDF writer to the byte buffer and starts painting, before_paint puts
 * in the page breaks that new_frame asked for, and end_document finishes the PDF and submits it,
 * while abort_document and the destructor discard it. The open and frame-ended flags decide which
 * calls are accepted, and the public calls change them with m_mutex held.
 */
#include "queued_printer.h"

#include <QPdfWriter>
#include <algorithm>

namespace platform::host {
namespace {

// Lines on paper are at least this wide, so that a fine grid shows at any resolution.
constexpr double min_line_mm = 0.2;

QSize imageable_pels(const QPageLayout& layout, long dpi) {
    return layout.paintRectPixels(static_cast<int>(dpi)).size();
}

// The floor of one pel matters at low resolutions: 600 dpi gives 0.2 / 25.4 * 600, about 4.7 pels,
// but 100 dpi gives 0.79, which is raised to 1.
double min_line_pels(long dpi) {
    return std::max(1.0, min_line_mm / 25.4 * static_cast<double>(dpi));
}

} // namespace

QueuedPrinter::QueuedPrinter(std::string queue, const DestinationPage& page)
    : PageDevice(imageable_pels(page.layout, page.dpi), page.dpi, min_line_pels(page.dpi)),
      m_queue(std::move(queue)), m_layout(page.layout), m_buffer(&m_bytes) {}

QueuedPrinter::~QueuedPrinter() {
    std::lock_guard lock(m_mutex);
    drop_document();
}

bool QueuedPrinter::start_document(const std::string& name, std::string* error) {
    std::lock_guard lock(m_mutex);
    if (m_is_open) {
        *error = "A document is already open on this printer.";
        return false;
    }
    m_bytes.clear();
    m_buffer.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_buffer);
    long dpi_x = 0;
    long dpi_y = 0;
    font_resolution_dpi(&dpi_x, &dpi_y);
    m_writer->setResolution(static_cast<int>(dpi_x));
    m_writer->setPageLayout(m_layout);
    m_writer->setTitle(QString::fromStdString(name));
    m_writer->setCreator(QStringLiteral("Quotara"));
    if (!begin_painting(m_writer.get())) {
        m_writer.reset();
        m_buffer.close();
        *error = "The page could not be started.";
        return false;
    }
    m_document = name;
    m_is_open = true;
    m_is_frame_ended = false;
    return true;
}

// The break is made at the next drawing and not in new_frame, so a frame ended just before the end
// of the document leaves no blank last page, and two frames ended in a row make one break.
void QueuedPrinter::before_paint() {
    if (m_is_open && m_is_frame_ended) {
        m_writer->newPage();
        m_is_frame_ended = false;
    }
}

bool QueuedPrinter::new_frame(std::string* error) {
    std::lock_guard lock(m_mutex);
    if (!m_is_open) {
        *error = "No document is open on this printer.";
        return false;
    }
    m_is_frame_ended = true;
    return true;
}

bool QueuedPrinter::end_document(int* job_id, std::string* error) {
    QByteArray pdf;
    std::string document;
    {
        std::lock_guard lock(m_mutex);
        if (!m_is_open) {
            *error = "No document is open on this printer.";
            return false;
        }
        // The order matters: the painter must end while its writer exists, and the writer must be
        // gone before the buffer it writes to closes. Only then are the bytes a whole PDF.
        end_painting();
        m_writer.reset();
        m_buffer.close();
        m_is_open = false;
        pdf = std::move(m_bytes);
        m_bytes.clear();
        document = m_document;
    }
    // Sent without the device locked: the spooler may take its time.
    return submit_pdf_job(m_queue, document, pdf, job_id, error);
}

bool QueuedPrinter::abort_document(std::string* error) {
    std::lock_guard lock(m_mutex);
    if (!m_is_open) {
        *error = "No document is open on this printer.";
        return false;
    }
    drop_document();
    return true;
}

// Call with m_mutex held. The destructor comes here even when no document is open.
void QueuedPrinter::drop_document() {
    end_painting();
    m_writer.reset();
    m_buffer.close();
    m_bytes.clear();
    m_is_open = false;
}

} // namespace platform::host
