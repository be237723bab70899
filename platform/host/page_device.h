// Page devices: a page that presentation spaces draw on and that stays whole until it is
// finished, as a PNG image, an SVG drawing or a PDF document. The painter stays open from the
// start of the page to its end, so that a vector page becomes one document; every drawing call
// paints between a save and a restore, so no call leaves its pen or transform to the next.
// Page coordinates are pels of the page (y up, origin bottom-left); text stays text on SVG and
// PDF pages. The queued printer (queued_printer.h) is a PDF page device too.
// Any thread may draw; the device serialises its painter.
#pragma once

#include "gpi_device.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>
#include <memory>
#include <mutex>
#include <string>

class QSvgGenerator;
class QPdfWriter;

namespace platform::host {

// Pages exported as pictures are sized for a screen of this resolution.
constexpr long picture_dpi = 96;

long ppm_from_dpi(long dpi);

class PageDevice : public Device {
  public:
    PageDevice(QSize size_pels, long dpi, double min_line_width);
    ~PageDevice() override;

    QSize size_pels() const override { return m_size; }
    void resolution_ppm(long* horizontal, long* vertical) const override;
    void font_resolution_dpi(long* horizontal, long* vertical) const override;
    unsigned int background_rgb() const override { return 0xFFFFFF; }
    double min_line_width() const override { return m_min_line_width; }
    std::optional<ChangeNote> paint(ULONG page_units, const PaintFn& draw) override;

  protected:
    // With m_mutex held. Drawing between begin and end reaches the target; at other times it
    // produces nothing.
    bool begin_painting(QPaintDevice* target);
    void end_painting();
    bool is_painting() const { return m_painter.isActive(); }
    // With m_mutex held, before a drawing call paints: a printer starts a pending new page.
    virtual void before_paint() {}

    mutable std::mutex m_mutex;

  private:
    QSize m_size;
    long m_dpi;
    double m_min_line_width;
    QPainter m_painter;
};

enum class PageFormat { png, svg, pdf };

// The format a file name asks for by its extension (any case); false for any other name.
bool page_format_of(const std::string& file, PageFormat* format);

// A picture page that is written to a file when saved.
class PicturePage final : public PageDevice {
  public:
    PicturePage(PageFormat format, std::string file, QSize size_pels);
    ~PicturePage() override;
    // Starts the page; false when the host cannot make it (error says why).
    bool open(std::string* error);
    // Ends the page and writes the file whole (a temporary file renamed over the old one);
    // false with the reason when it cannot be written. A page is saved at most once.
    bool save(std::string* error);

  private:
    PageFormat m_format;
    std::string m_file;
    bool m_is_saved = false;
    QImage m_image;
    QByteArray m_bytes;
    QBuffer m_buffer;
    std::unique_ptr<QSvgGenerator> m_svg;
    std::unique_ptr<QPdfWriter> m_pdf;
};

} // namespace platform::host
