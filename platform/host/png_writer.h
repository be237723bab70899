// PNG encoding of picture pages. Qt's writer tries every row filter on every row, which costs
// more than drawing a chart of a hundred thousand days; pictures of lines and flat colour
// compress as well with one fixed filter and zlib's fastest level. Any thread.
#pragma once

#include <QByteArray>
#include <QImage>
#include <string>

namespace platform::host {

// Encodes an opaque image (any format; RGB32 is taken as it is) as an 8-bit RGB PNG.
bool encode_png(const QImage& image, QByteArray* bytes, std::string* error);

} // namespace platform::host
