// A terminal program for the session tests. Its one argument names a record file (started
// without arguments, as a download starts its program, SESSION_PROBE_RECORD names it): every
// byte it is typed is appended there as it arrives, and "<path>.hup" gets "HUP" when it is hung up.
// It puts its terminal into raw mode (so Enter arrives as a carriage return), then draws
// "READY" in bold red on the first row and "XY" at row 5, column 10 by moving the cursor.
// Ctrl+D ends it, with the exit status SESSION_PROBE_EXIT gives (0 without it).
// SESSION_PROBE_MODE changes what it does:
//   ignore-hup  it survives a hang-up and the loss of its terminal, so only a kill ends it;
//   redraw      it redraws its input line ("Password: " and what was typed) after each key,
//               and answers Enter with a line end and "WELCOME";
//   print       it then writes the bytes SESSION_PROBE_OUTPUT gives in hexadecimal, and
//               "PRINTED" on a cleared screen after them;
//   flood       it then writes lines without end ("flood N"), still recording what it is typed.
// With SESSION_PROBE_CHILD=1 it first starts a child that ignores hang-ups and waits for ever,
// and writes the child's process id to "<path>.child".
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <termios.h>
#include <unistd.h>

namespace {

int g_hup_fd = -1;
bool g_ignore_hup = false;
bool g_is_redrawing = false;
std::string g_input_line; // what was typed since the last Enter, when redrawing

void on_hangup(int) {
    ssize_t ignored = write(g_hup_fd, "HUP", 3);
    (void)ignored;
    if (!g_ignore_hup)
        _exit(0);
}

// False once the terminal is gone.
bool put(std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = write(STDOUT_FILENO, text.data(), text.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        text.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

std::string from_hex(const char* hex) {
    std::string bytes;
    for (const char* at = hex; at[0] != '\0' && at[1] != '\0'; at += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(at, 2), nullptr, 16)));
    return bytes;
}

bool is_mode(const char* name) {
    const char* mode = std::getenv("SESSION_PROBE_MODE");
    return mode != nullptr && std::strcmp(mode, name) == 0;
}

void start_child(const std::string& record_path) {
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGHUP, SIG_IGN);
        for (;;)
            pause();
    }
    const std::string pid = std::to_string(child);
    const int fd = open((record_path + ".child").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ssize_t ignored = write(fd, pid.data(), pid.size());
    (void)ignored;
    close(fd);
}

enum class Typed { More, TerminalGone, Ended };

// Records what it is typed, up to Ctrl+D.
Typed record_typing(int record_fd) {
    char buffer[256];
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
        return Typed::More;
    if (got <= 0)
        return Typed::TerminalGone;
    ssize_t ignored = write(record_fd, buffer, static_cast<size_t>(got));
    (void)ignored;
    for (ssize_t i = 0; g_is_redrawing && i < got; i++) {
        if (buffer[i] == '\r') {
            g_input_line.clear();
            put("\r\nWELCOME\r\nPassword: ");
        } else {
            g_input_line.push_back(buffer[i]);
            put("\r\x1b[KPassword: " + g_input_line);
        }
    }
    return std::memchr(buffer, 0x04, static_cast<size_t>(got)) == nullptr ? Typed::More
                                                                          : Typed::Ended;
}

void flood(int record_fd) {
    std::string block;
    for (long line = 0;; ++line) {
        block += "flood " + std::to_string(line) + "\r\n";
        if (block.size() < 64 * 1024)
            continue;
        if (!put(block))
            return;
        block.clear();
        pollfd typed{STDIN_FILENO, POLLIN, 0};
        if (poll(&typed, 1, 0) > 0 && record_typing(record_fd) != Typed::More)
            return;
    }
}

} // namespace

int main(int argc, char** argv) {
    const char* record_from_environment = std::getenv("SESSION_PROBE_RECORD");
    if (argc > 2 || (argc == 1 && record_from_environment == nullptr))
        return 3; // the session passes at most one argument, never split
    const std::string record_path = argc == 2 ? argv[1] : record_from_environment;
    const int record_fd = open(record_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0600);
    g_hup_fd = open((record_path + ".hup").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (record_fd < 0 || g_hup_fd < 0)
        return 4;
    g_ignore_hup = is_mode("ignore-hup");
    g_is_redrawing = is_mode("redraw");
    if (const char* child = std::getenv("SESSION_PROBE_CHILD"); child && *child == '1')
        start_child(record_path);
    struct sigaction action {};
    action.sa_handler = on_hangup;
    sigaction(SIGHUP, &action, nullptr);

    termios raw;
    if (tcgetattr(STDIN_FILENO, &raw) != 0)
        return 5;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    put("\x1b[1;31mREADY\x1b[0m\r\n\x1b[5;10HXY");
    if (is_mode("print")) {
        const char* output = std::getenv("SESSION_PROBE_OUTPUT");
        put(from_hex(output != nullptr ? output : ""));
        put("\x1b[0m\x1b[H\x1b[2JPRINTED");
    }
    if (g_is_redrawing)
        put("\r\nPassword: ");
    if (is_mode("flood")) {
        flood(record_fd);
        return 0;
    }

    Typed typed;
    while ((typed = record_typing(record_fd)) == Typed::More) {
    }
    if (typed == Typed::Ended) {
        const char* status = std::getenv("SESSION_PROBE_EXIT");
        return status != nullptr ? std::atoi(status) : 0;
    }
    while (g_ignore_hup)
        pause();
    return 0;
}
