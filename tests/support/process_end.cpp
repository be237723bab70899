/*
 * Asks the kernel about processes by number: one function waits on a process descriptor, which
 * works for processes that are not children, and the other reads /proc.
 */
#include "process_end.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace process_test {

bool ends_within(pid_t pid, int ms) {
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    // ESRCH means there is no such process, which counts as ended; another error gives false.
    if (fd < 0)
        return errno == ESRCH;
    pollfd ended{fd, POLLIN, 0};
    const bool has_ended = poll(&ended, 1, ms) > 0;
    close(fd);
    return has_ended;
}

pid_t parent_of(pid_t pid) {
    // "pid (name) state ppid ...": the name may hold anything but ends at the last ')'.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto end_of_name = line.rfind(')');
    if (end_of_name == std::string::npos)
        return 0;
    char state = 0;
    long parent = 0;
    if (std::sscanf(line.c_str() + end_of_name + 1, " %c %ld", &state, &parent) != 2)
        return 0;
    return static_cast<pid_t>(parent);
}

} // namespace process_test
