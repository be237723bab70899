// Reading back the pages the layer writes (PNG, PDF files and the PDF jobs of a private
// scheduler) through the command-line tools, ImageMagick's convert and poppler's pdfinfo and
// pdftotext, since the tests do not link the host's toolkit. Leaves what to expect of a page to
// each test. Any thread.
#pragma once

#include "cups_private.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace page_test {

// A PNG file's pels.
struct Picture {
    int width = 0;
    int height = 0;
    std::string rgb; // three bytes a pel, rows top down
    unsigned int pixel(int x, int row) const {
        const std::size_t at = (static_cast<std::size_t>(row) * width + x) * 3;
        return static_cast<unsigned char>(rgb[at]) << 16 |
               static_cast<unsigned char>(rgb[at + 1]) << 8 |
               static_cast<unsigned char>(rgb[at + 2]);
    }
};

// The PNG's pels, by way of a PPM beside it; an empty picture when it cannot be read.
inline Picture read_png(const std::filesystem::path& png) {
    const auto ppm = png.parent_path() / "picture.ppm";
    cups_test::command_output("convert '" + png.string() + "' -depth 8 '" + ppm.string() + "'");
    std::ifstream in(ppm, std::ios::binary);
    Picture picture;
    std::string magic;
    int max = 0;
    in >> magic >> picture.width >> picture.height >> max;
    in.get();
    if (magic != "P6" || max != 255)
        return {};
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    in.read(picture.rgb.data(), static_cast<std::streamsize>(picture.rgb.size()));
    return picture;
}

// What pdfinfo says of a PDF file (page count, page size).
inline std::string pdf_info(const std::filesystem::path& pdf) {
    return cups_test::command_output("pdfinfo '" + pdf.string() + "'");
}

// The text pdftotext finds in a PDF file.
inline std::string pdf_text(const std::filesystem::path& pdf) {
    return cups_test::command_output("pdftotext '" + pdf.string() + "' -");
}

} // namespace page_test
