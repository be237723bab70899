/*
 * Drains a file's stream buffer into one string.
 */
#include "file_bytes.h"

#include <fstream>
#include <iterator>

namespace testkit {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // After a failed open, the first read already meets the end.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace testkit
