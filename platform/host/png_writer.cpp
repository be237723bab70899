/*
 * Encodes an image as an 8-bit RGB PNG in memory through libpng. encode_png brings the image to
 * RGB32, creates the libpng structures and points their output at the caller's byte array;
 * write_rows then sends header, rows and trailer, which arrive through append_bytes. The
 * structures are freed on success and failure alike.
 */
#include "png_writer.h"

#include <QSysInfo>
#include <csetjmp>
#include <png.h>

namespace platform::host {
namespace {

// libpng calls this for each piece of output; the io pointer is the byte array given to
// png_set_write_fn.
void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<QByteArray*>(png_get_io_ptr(png));
    bytes->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

void flush_nothing(png_structp) {}

// libpng reports failures by longjmp: this frame holds nothing that needs destroying.
bool write_rows(png_structp png, png_infop info, const QImage& image) {
    // setjmp returns 0 at first; a libpng error in a later call comes back here with a nonzero
    // value and ends the function.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
                 static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // One fixed filter and the lowest compression level favour speed over a small file.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    // RGB32 rows are 0xffRRGGBB words: B, G, R, 0xff in memory on a little-endian host.
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        png_set_bgr(png);
    // On writing, a filler makes libpng drop the fourth byte of each pixel, so 4-byte pixels in
    // memory become 3 bytes in the file.
    png_set_filler(png, 0,
                   QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FILLER_AFTER
                                                                 : PNG_FILLER_BEFORE);
    for (int row = 0; row < image.height(); ++row)
        png_write_row(png, image.constScanLine(row));
    png_write_end(png, info);
    return true;
}

} // namespace

bool encode_png(const QImage& image, QByteArray* bytes, std::string* error) {
    const QImage rgb = image.format() == QImage::Format_RGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    // With null error handlers libpng uses its default, which jumps to the setjmp point in
    // write_rows.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || rgb.isNull()) {
        // Also reached when only one structure was created or the image is null.
        png_destroy_write_struct(&png, info ? &info : nullptr);
        *error = "There is not enough memory to encode the picture.";
        return false;
    }
    // Earlier content is discarded. After a failure the array may hold part of a PNG, so its
    // content counts only when the result is true.
    bytes->clear();
    png_set_write_fn(png, bytes, append_bytes, flush_nothing);
    const bool is_written = write_rows(png, info, rgb);
    png_destroy_write_struct(&png, &info);
    if (!is_written)
        *error = "The picture could not be encoded as PNG.";
    return is_written;
}

} // namespace platform::host
