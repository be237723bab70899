// The tests' one way to read a whole file: its bytes as they are on disk. Any thread.
#pragma once

#include <filesystem>
#include <string>

namespace testkit {

// The whole file as bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

} // namespace testkit
