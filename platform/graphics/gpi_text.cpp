// Text at a point and text boxes. Text arrives as code page 850 bytes. Outline fonts are drawn
// through the whole world-to-device transform (they scale with the view matrix); other fonts
// keep their size on the page and only their start point is transformed.
#include "gpi_text_font.h"

#include <QFontMetricsF>
#include <array>
#include <cmath>

using namespace platform::host;

namespace platform::host {

// Draws and measures strings given as code page 850 bytes. GpiCharStringAt and GpiCharString take
// the space's lock and hand a start point to draw_text, which decodes the bytes, adds the text box
// to the bounds, paints, moves the current position to the end of the text and sends a record.
// GpiQueryTextBox uses the same text_extent measurement without drawing, so its box agrees with
// what draw_text reports.
QString from_cp850(std::string_view bytes) {
    static constexpr std::array<char16_t, 128> high = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
        0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
        0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1,
        0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD,
        0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2,
        0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534,
        0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
        0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
        0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4,
        0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD,
        0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, 0x00B0,
        0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
    };
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test below as
        // ASCII. As unsigned, 0x81 picks high[1], which is 0x00FC.
        const auto byte = static_cast<unsigned char>(c);
        text.append(byte < 0x80 ? QChar(byte) : QChar(high[byte - 0x80]));
    }
    return text;
}

} // namespace platform::host

namespace {

double linear_scale(const QTransform& t) {
    // The determinant is an area factor, so its root is the mean linear scale: 2 across and 8 up
    // give 4. The sign is dropped because a mirroring transform has a negative determinant.
    return std::sqrt(std::fabs(t.determinant()));
}

LONG draw_text(PsCall& call, POINTL start, LONG count, PCSZ text) {
    // Null text is accepted with a count of 0; nothing is painted then, but position and record
    // are still updated.
    if (!call.may_draw() || count < 0 || (count > 0 && !text) || !has_font_host())
        return GPI_ERROR;
    PresentationSpace& ps = call.ps();
    // The length comes from count, not from a terminator, and the copy is what the record carries
    // later.
    const std::string bytes(text ? text : "", static_cast<std::size_t>(count));
    const QString string = from_cp850(bytes);
    const ActiveFont font = active_font(ps);
    const TextExtent extent = text_extent(ps, string);

    // Adds the four corners in world units, whether or not a device exists. A start of (10,20)
    // with descent 2.6, ascent 9.4 and width 30 gives x 10 to 40 and y 17 to 29.
    for (const double dy : {-extent.descent, extent.ascent})
        for (const double dx : {0.0, extent.width})
            call.add_bounds({start.x + static_cast<LONG>(std::lround(dx)),
                             start.y + static_cast<LONG>(std::lround(dy))});

    const QTransform world_to_page = to_qtransform(ps.matrix);
    // The font's frame: world units for outline fonts, page units for the others, whose start
    // point alone goes through the view matrix.
    const QPointF origin =
        font.is_outline ? QPointF(start.x, start.y) : world_to_page.map(QPointF(start.x, start.y));
    const QTransform frame_to_page = font.is_outline ? world_to_page : QTransform();
    const QColor color = [&] {
        // Opaque black stays in force if color_rgb leaves the value alone, since its result is not
        // checked.
        unsigned int rgb = 0xFF000000u;
        color_rgb(ps, ps.color, &rgb);
        return QColor::fromRgb(rgb);
    }();
    if (!string.isEmpty()) {
        call.paint([&](QPainter& painter, const QTransform& page_to_device) {
            const double em_device = font.em * linear_scale(frame_to_page * page_to_device);
            // Below half a pixel the size would round to 0, so nothing is painted and an empty
            // rectangle is returned.
            if (em_device < 0.5)
                return QRect();
            // QFont takes whole pixels only, so the font is made at the nearest size and f
            // corrects the rest. With an em of 10 and 12.4 device pixels, the font gets 12 pixels
            // and f is 10/12, which brings the glyphs back to 12.4.
            const int pixels = static_cast<int>(std::clamp(std::lround(em_device), 1L, 4096L));
            const double f = font.em / pixels;
            QFont drawn = font.reference;
            drawn.setPixelSize(pixels);
            // Font space is y down; flipping it into the y-up frame and the page's flip onto
            // the image cancel, so glyphs come out upright.
            const QTransform to_device = QTransform::fromScale(f * font.x_stretch, -f) *
                                         QTransform::fromTranslate(origin.x(), origin.y()) *
                                         frame_to_page * page_to_device;
            painter.setRenderHint(QPainter::TextAntialiasing, true);
            // This replaces the painter's transform, so to_device must already contain
            // page_to_device.
            painter.setTransform(to_device);
            painter.setFont(drawn);
            painter.setPen(color);
            painter.drawText(QPointF(0, 0), string);
            // The margins, first in font pixels and then in device pixels, leave room for
            // antialiased edges outside the measured box.
            const QRectF box = QFontMetricsF(drawn).boundingRect(string).adjusted(-2, -2, 2, 2);
            return to_device.mapRect(box).toAlignedRect().adjusted(-1, -1, 1, 1);
        });
    }
    // The next GpiCharString continues from here, at the width rounded to a whole world unit.
    ps.position = {start.x + static_cast<LONG>(std::lround(extent.width)), start.y};
    GpiRecord record{GpiRecord::Kind::Text, ps.color, ps.line_type, {start}, 0, 0, 0, bytes};
    // lround rounds halves away from zero, so negating after rounding gives the same bottom edge
    // as the bounds above.
    record.text_box = {start.x, start.y - static_cast<LONG>(std::lround(extent.descent)),
                       start.x + static_cast<LONG>(std::lround(extent.width)),
                       start.y + static_cast<LONG>(std::lround(extent.ascent))};
    call.record(std::move(record));
    return GPI_OK;
}

} // namespace

LONG GpiCharStringAt(HPS hps, const POINTL* pptl, LONG count, PCSZ text) {
    PsCall call(hps);
    // Only the point is checked here; a bad handle is left to the may_draw test in draw_text.
    if (!pptl)
        return GPI_ERROR;
    return draw_text(call, *pptl, count, text);
}

LONG GpiCharString(HPS hps, LONG count, PCSZ text) {
    PsCall call(hps);
    if (!call)
        return GPI_ERROR;
    return draw_text(call, call->position, count, text);
}

BOOL GpiQueryTextBox(HPS hps, LONG count, PCSZ text, LONG cptl, POINTL* aptl) {
    PsCall call(hps);
    if (!call || count < 0 || (count > 0 && !text) || cptl < 0 || (cptl > 0 && !aptl) ||
        !has_font_host())
        return FALSE;
    const std::string_view bytes(text ? text : "", static_cast<std::size_t>(count));
    const TextExtent extent = text_extent(call.ps(), from_cp850(bytes));
    const LONG width = static_cast<LONG>(std::lround(extent.width));
    const LONG ascent = static_cast<LONG>(std::lround(extent.ascent));
    const LONG descent = static_cast<LONG>(std::lround(extent.descent));
    // The order must match the TXTBOX_ constants, which callers use as indexes.
    const POINTL box[TXTBOX_COUNT] = {
        {0, -descent}, {0, ascent}, {width, -descent}, {width, ascent}, {width, 0}};
    // Asking for 7 points fills 5 and leaves the last two untouched.
    for (LONG i = 0; i < cptl && i < TXTBOX_COUNT; ++i)
        aptl[i] = box[i];
    return TRUE;
}
