// Starting a program on a pseudo-terminal. The child learns nothing from the parent but the
// program, its one argument, the environment (made before the fork, since the child may only
// call async-signal-safe functions) and the terminal. A close-on-exec pipe tells the parent
// synchronously whether the exec happened: it closes empty on success and carries errno on
// failure.
#include "session_process.h"

#include "doscalls.h"
#include "dossession.h"
#include "error_codes.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform::host {
namespace {

constexpr const char* kTerminalType = "TERM=xterm-256color";

// This process's environment with the terminal's type, and without sizes meant for another
// terminal.
std::vector<std::string> child_environment() {
    std::vector<std::string> result;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (text.starts_with("TERM=") || text.starts_with("COLUMNS=") || text.starts_with("LINES="))
            continue;
        result.emplace_back(text);
    }
    // Added after the filter, so the child gets exactly one TERM entry whatever this process had.
    result.emplace_back(kTerminalType);
    return result;
}

// The descriptor becomes readable when the process ends, which lets wait_for_end poll with a
// deadline.
int open_pid_fd(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

[[noreturn]] void run_child(int report_fd, const char* program, char* const argv[],
                            char* const envp[]) {
    // Blocked and ignored signals stay so across an exec. Without this reset the program could
    // start deaf to a hang-up or an interrupt.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGCHLD})
        signal(sig, SIG_DFL);
    execve(program, argv, envp);
    const int error_number = errno;
    // Reached only when execve failed. An int is far below the size up to which pipe writes are
    // atomic, so the parent reads all of it or nothing. _exit skips the exit handlers and stream
    // buffers copied from the parent.
    ssize_t ignored = write(report_fd, &error_number, sizeof error_number);
    (void)ignored;
    _exit(127);
}

} // namespace

APIRET start_error_code(int error_number) {
    if (const APIRET code = path_error_code(error_number); code != NO_ERROR)
        return code;
    switch (error_number) {
    case EACCES:
    case EPERM:
    case ETXTBSY:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
    case E2BIG:
    case EAGAIN:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENOEXEC:
        return ERROR_BAD_EXE_FORMAT;
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

SessionProcess::~SessionProcess() {
    // A child still running when its session is forgotten (the program is ending) is hung up
    // by the kernel when the master side closes.
    if (m_pid > 0 && !m_reaped)
        signal_group(SIGHUP);
}

APIRET SessionProcess::spawn(const SpawnRequest& request) {
    // envp and argv point into these strings, so the strings must stay unchanged until the child
    // has called execve. The pointers are taken only once the list is complete, since growing it
    // could move them.
    std::vector<std::string> environment = child_environment();
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = request.program;
    std::string argument = request.argument;
    std::vector<char*> argv{program.data()};
    // An empty argument is left out altogether; the program sees only its own name, not an extra
    // empty string.
    if (!argument.empty())
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return start_error_code(errno);
    UniqueFd report_read(report[0]);
    UniqueFd report_write(report[1]);

    winsize size{};
    size.ws_row = static_cast<unsigned short>(request.rows);
    size.ws_col = static_cast<unsigned short>(request.columns);
    int master = -1;
    // forkpty makes the child a session leader, so its pid is also its process group's number.
    // Every kill with a negative pid here relies on that.
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0)
        return start_error_code(errno);
    if (pid == 0)
        run_child(report_write.get(), program.c_str(), argv.data(), envp.data());

    UniqueFd master_fd(master);
    // The parent's copy of the write end must go before the read: while it is open, the pipe never
    // reports its end and a successful start would block here forever.
    report_write.reset();
    int child_errno = 0;
    ssize_t got;
    do {
        got = read(report_read.get(), &child_errno, sizeof child_errno);
    } while (got < 0 && errno == EINTR);
    // A whole int means that the exec failed; the child is exiting and is reaped here so that no
    // zombie stays. An empty read means that the program runs.
    if (got == static_cast<ssize_t>(sizeof child_errno)) {
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return start_error_code(child_errno);
    }

    // Non-blocking mode lets read_output and write_input return WouldBlock instead of stalling.
    // Close-on-exec keeps programs started later from inheriting the master side, which would hold
    // the terminal open after close_terminal.
    fcntl(master_fd.get(), F_SETFL, fcntl(master_fd.get(), F_GETFL) | O_NONBLOCK);
    fcntl(master_fd.get(), F_SETFD, FD_CLOEXEC);
    UniqueFd exit_fd(open_pid_fd(pid));
    if (exit_fd.get() < 0) {
        // Without a way to learn of its end the session could not be kept: end it now.
        const int error_number = errno;
        kill(-pid, SIGKILL);
        int status;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return start_error_code(error_number);
    }
    // The members are set only after every step has succeeded, so a failed spawn leaves the object
    // as it was.
    m_pid = pid;
    m_master = std::move(master_fd);
    m_exit = std::move(exit_fd);
    return NO_ERROR;
}

// Appends to out until limit bytes are taken or nothing more is ready. Done means that the limit
// was reached and more may be waiting: a limit of 10000 takes at most 4096, 4096 and 1808 bytes in
// full reads. Closed and WouldBlock may also come after bytes were appended, so the caller must
// look at out in each case.
SessionProcess::IoResult SessionProcess::read_output(std::string* out, std::size_t limit) {
    if (m_master.get() < 0)
        return IoResult::Closed;
    char buffer[4096];
    for (std::size_t taken = 0;;) {
        if (taken >= limit)
            return IoResult::Done;
        const ssize_t got = read(m_master.get(), buffer, std::min(sizeof buffer, limit - taken));
        if (got > 0) {
            out->append(buffer, static_cast<std::size_t>(got));
            taken += static_cast<std::size_t>(got);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return IoResult::WouldBlock;
        return IoResult::Closed; // EIO: no process has the terminal open any more
    }
}

// On WouldBlock or Closed, written still tells how many bytes went out, so a caller can go on from
// that offset without sending any twice.
SessionProcess::IoResult SessionProcess::write_input(std::string_view bytes, std::size_t* written) {
    *written = 0;
    if (m_master.get() < 0)
        return IoResult::Closed;
    while (*written < bytes.size()) {
        const ssize_t put = write(m_master.get(), bytes.data() + *written, bytes.size() - *written);
        if (put > 0) {
            *written += static_cast<std::size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return IoResult::WouldBlock;
        return IoResult::Closed;
    }
    return IoResult::Done;
}

// Asks the terminal for its modes now, as the program may change them at any time; a password
// prompt usually turns echo off. A closed terminal counts as not echoing.
bool SessionProcess::echoes_typing() const {
    termios modes{};
    return m_master.get() >= 0 && tcgetattr(m_master.get(), &modes) == 0 &&
           (modes.c_lflag & ECHO) != 0;
}

void SessionProcess::signal_group(int signal_number) {
    // Once the child is reaped the kernel may give its number to another process, so nothing is
    // sent after that.
    if (m_pid > 0 && !m_reaped)
        kill(-m_pid, signal_number);
}

void SessionProcess::close_terminal() {
    m_master.reset();
}

// Returns true at once when there is no child to wait for. It does not reap: try_reap must still
// collect the child.
bool SessionProcess::wait_for_end(std::chrono::steady_clock::time_point deadline) const {
    if (m_reaped || m_pid <= 0 || m_exit.get() < 0)
        return true;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd exit_fd{m_exit.get(), POLLIN, 0};
        // The cast to milliseconds drops the fraction, so one is added: with 0.4 ms left, poll
        // waits 1 ms instead of spinning on 0. Well past the deadline the wait is 0, which still
        // checks once.
        const int ready =
            poll(&exit_fd, 1, static_cast<int>(std::max<std::int64_t>(0, left.count() + 1)));
        if (ready > 0)
            return true;
        if (ready == 0 && std::chrono::steady_clock::now() >= deadline)
            return false;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

bool SessionProcess::try_reap() {
    if (m_reaped || m_pid <= 0)
        return m_reaped;
    int status;
    pid_t done;
    do {
        done = waitpid(m_pid, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    // waitpid gives 0 while the child runs, which leaves m_reaped false. ECHILD means that there
    // is no such child left to collect, so it counts as reaped too.
    if (done == m_pid || (done < 0 && errno == ECHILD)) {
        m_reaped = true;
    }
    return m_reaped;
}

} // namespace platform::host
