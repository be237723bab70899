// merge_floor IN OUT: the floor a merge of a track file can reach on this machine, for
// compare_sort.sh. One pass over the mapped file finds each line and reads its usual
// MM/DD/YYYY date into an integer key, a sort of small (key, index) pairs orders them, and
// the lines are written in large blocks to OUT, which is synced. No checks beyond that: it
// takes every record to have the usual date and keeps repeated dates. Exit code 0, 1 on a
// file error, 2 for a usage error.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

int digit_pair(const char* p) {
    return (p[0] - '0') * 10 + (p[1] - '0');
}

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: merge_floor IN OUT\n");
        return 2;
    }
    const int in = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (in < 0 || ::fstat(in, &info) != 0)
        return 1;
    const auto size = static_cast<std::size_t>(info.st_size);
    const char* text = size ? static_cast<const char*>(::mmap(nullptr, size, PROT_READ,
                                                              MAP_PRIVATE | MAP_POPULATE, in, 0))
                            : nullptr;
    if (size && text == MAP_FAILED)
        return 1;
    std::vector<std::uint32_t> starts;
    std::vector<std::uint64_t> keys;
    starts.reserve(size / 64 + 1);
    keys.reserve(size / 64 + 1);
    for (std::size_t at = 0; at < size;) {
        const char* end = static_cast<const char*>(std::memchr(text + at, '\n', size - at));
        const std::size_t next = end ? static_cast<std::size_t>(end - text) + 1 : size;
        const char* line = text + at;
        const std::uint64_t date =
            static_cast<std::uint64_t>((digit_pair(line + 6) * 100 + digit_pair(line + 8)) * 10000 +
                                       digit_pair(line) * 100 + digit_pair(line + 3));
        keys.push_back(date << 32 | starts.size());
        starts.push_back(static_cast<std::uint32_t>(at));
        at = next;
    }
    starts.push_back(static_cast<std::uint32_t>(size));
    std::sort(keys.begin(), keys.end());
    const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0)
        return 1;
    std::string block = std::to_string(keys.size()) + "\n";
    constexpr std::size_t block_size = 1 << 20;
    block.reserve(block_size + 512);
    for (const std::uint64_t key : keys) {
        const auto index = static_cast<std::uint32_t>(key);
        block.append(text + starts[index], starts[index + 1] - starts[index]);
        if (block.size() >= block_size) {
            if (!write_all(out, block.data(), block.size()))
                return 1;
            block.clear();
        }
    }
    if (!write_all(out, block.data(), block.size()) || ::fsync(out) != 0 || ::close(out) != 0)
        return 1;
    return 0;
}
