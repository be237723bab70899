// The key-file reader's fuzz entry, shared with the test that replays its seeds: parses the
// input as a key file and joins its script, and checks what a paste relies on: a script of at
// most 128 keys with no zero byte, made only from a file of at most 64 lines. One thread.
#pragma once

#include "key_script.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzz_key_file {

inline bool check(const std::uint8_t* data, std::size_t size) {
    static CHAR lines[MAXKEYLINES][CCHKEYLINE];
    USHORT count = 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    if (ParseKeyFile(bytes, size, lines, &count) != KEYFILE_OK)
        return count == 0;
    if (count > MAXKEYLINES)
        return false;
    CHAR script[MAXKEYSCRIPT + 1];
    const LONG length = BuildKeyScript(lines, count, script, sizeof script);
    if (length < 0)
        return script[0] == '\0';
    return length >= 1 && length <= static_cast<LONG>(MAXKEYSCRIPT) &&
           std::strlen(script) == static_cast<std::size_t>(length) && script[length - 1] == '\r';
}

} // namespace fuzz_key_file
