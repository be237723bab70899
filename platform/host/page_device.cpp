/*
 * Keeps one painter open across many drawing calls and turns the result into a picture file.
 * PicturePage::open picks the target by format: an image in memory for PNG, or a generator writing
 * into a memory buffer for SVG and PDF. Calls to paint then add to it, and save ends the painter,
 * collects the bytes and writes the file. Nothing reaches the file before save, so a page
 * destroyed unsaved leaves no output. One mutex guards the painter throughout.
 */
#include "page_device.h"

#include "png_writer.h"
#include "rewrite_target.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cctype>
#include <cmath>

namespace platform::host {

// 96 dpi is 96 / 0.0254 = 3779.5, rounded to 3780 pels per metre.
long ppm_from_dpi(long dpi) {
    return std::lround(static_cast<double>(dpi) / 0.0254);
}

PageDevice::PageDevice(QSize size_pels, long dpi, double min_line_width)
    : m_size(size_pels), m_dpi(dpi), m_min_line_width(min_line_width) {}

PageDevice::~PageDevice() {
    if (m_painter.isActive())
        m_painter.end();
}

void PageDevice::resolution_ppm(long* horizontal, long* vertical) const {
    *horizontal = ppm_from_dpi(m_dpi);
    *vertical = ppm_from_dpi(m_dpi);
}

void PageDevice::font_resolution_dpi(long* horizontal, long* vertical) const {
    *horizontal = m_dpi;
    *vertical = m_dpi;
}

// Before the page begins and after it ends the painter is inactive, and the call draws nothing.
std::optional<ChangeNote> PageDevice::paint(ULONG page_units, const PaintFn& draw) {
    std::lock_guard lock(m_mutex);
    if (!m_painter.isActive())
        return std::nullopt;
    before_paint();
    const long ppm = ppm_from_dpi(m_dpi);
    m_painter.save();
    draw(m_painter, page_to_device_transform(page_units, m_size, ppm, ppm));
    m_painter.restore();
    return std::nullopt; // nobody shows a page while it is drawn
}

// The clip is set outside the save and restore of paint, so each drawing call starts from it
// again.
bool PageDevice::begin_painting(QPaintDevice* target) {
    if (!m_painter.begin(target))
        return false;
    m_painter.setClipRect(QRect(QPoint(0, 0), m_size));
    return true;
}

void PageDevice::end_painting() {
    if (m_painter.isActive())
        m_painter.end();
}

// The dot must come after the last slash: "out.d/page" has no extension, while "out.d/page.PNG" is
// a png. The format is left untouched when the result is false.
bool page_format_of(const std::string& file, PageFormat* format) {
    const auto dot = file.find_last_of('.');
    const auto slash = file.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string extension = file.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "png")
        *format = PageFormat::png;
    else if (extension == "svg")
        *format = PageFormat::svg;
    else if (extension == "pdf")
        *format = PageFormat::pdf;
    else
        return false;
    return true;
}

namespace {

// Vector pages keep lines at least one pel (about 0.26 mm) wide: a zero-width line is a
// hairline that a viewer or a printer may draw too thin to see.
double picture_min_line_width(PageFormat format) {
    return format == PageFormat::png ? 0.0 : 1.0;
}

} // namespace

PicturePage::PicturePage(PageFormat format, std::string file, QSize size_pels)
    : PageDevice(size_pels, picture_dpi, picture_min_line_width(format)), m_format(format),
      m_file(std::move(file)), m_buffer(&m_bytes) {}

// The painter belongs to the base class and would outlive the image, buffer and generators it
// draws on, since derived members are destroyed first. It has to end here, while its target still
// exists.
PicturePage::~PicturePage() {
    std::lock_guard lock(m_mutex);
    end_painting();
}

bool PicturePage::open(std::string* error) {
    std::lock_guard lock(m_mutex);
    const QSize size = size_pels();
    QPaintDevice* target = nullptr;
    switch (m_format) {
    case PageFormat::png:
        // A picture page is opaque: no alpha channel to draw into or to write out.
        m_image = QImage(size, QImage::Format_RGB32);
        if (m_image.isNull()) {
            *error = "There is not enough memory for a picture of this size.";
            return false;
        }
        m_image.fill(background_rgb());
        target = &m_image;
        break;
    case PageFormat::svg:
        m_buffer.open(QIODevice::WriteOnly);
        m_svg = std::make_unique<QSvgGenerator>();
        m_svg->setOutputDevice(&m_buffer);
        m_svg->setSize(size);
        m_svg->setViewBox(QRect(QPoint(0, 0), size));
        m_svg->setResolution(static_cast<int>(picture_dpi));
        target = m_svg.get();
        break;
    case PageFormat::pdf: {
        m_buffer.open(QIODevice::WriteOnly);
        m_pdf = std::make_unique<QPdfWriter>(&m_buffer);
        m_pdf->setResolution(static_cast<int>(picture_dpi));
        m_pdf->setCreator(QStringLiteral("Quotara"));
        // A pel is 72 / 96 = 0.75 points, so a page 960 pels wide is 720 points. ExactMatch keeps
        // Qt from replacing the size with a standard one close to it.
        const double points_per_pel = 72.0 / static_cast<double>(picture_dpi);
        const QPageSize page(QSizeF(size.width() * points_per_pel, size.height() * points_per_pel),
                             QPageSize::Point, QString(), QPageSize::ExactMatch);
        m_pdf->setPageLayout(
            QPageLayout(page, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        target = m_pdf.get();
        break;
    }
    }
    if (!begin_painting(target)) {
        *error = "The picture could not be started.";
        return false;
    }
    return true;
}

bool PicturePage::save(std::string* error) {
    std::lock_guard lock(m_mutex);
    if (m_is_saved || !is_painting()) {
        *error = "The picture was already written.";
        return false;
    }
    // Set before anything can fail, so a save that fails while encoding or writing is not tried
    // again.
    m_is_saved = true;
    // Ending the painter completes the SVG or PDF document in the buffer, so this must come before
    // the bytes are read.
    end_painting();
    QByteArray bytes;
    if (m_format == PageFormat::png) {
        if (!encode_png(m_image, &bytes, error))
            return false;
        // The pixels are no longer needed once encoded, so their memory is released before the
        // file is written.
        m_image = QImage();
    } else {
        m_buffer.close();
        bytes = m_bytes;
    }
    return write_whole_file(m_file, std::string_view(bytes.constData(), bytes.size()), error);
}

} // namespace platform::host
