// A terminal program for the session tests. Its one argument names a record file (started
// without arguments, as a download starts its program, SESSION_PROBE_RECORD names it): every
// byte it is typed is appended there as it arrives, and "<path>.hup" gets "HUP" when it is hung up.
// It puts its terminal into raw mode (so Enter arrives as a carriage return), then draws
// "READY" in bold red on the first row and "XY" at row 5, column 10 by moving the cursor.
// Ctrl+D ends it. With SESSION_PROBE_MODE=ignore-hup it survives a hang-up and the loss of
// its terminal, so only a kill ends it. With SESSION_PROBE_MODE=redraw it redraws its input
// line ("Password: " and what was typed) after each key, and answers Enter with a line end
// and "WELCOME".
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

int g_hup_fd = -1;
bool g_ignore_hup = false;

void on_hangup(int) {
    ssize_t ignored = write(g_hup_fd, "HUP", 3);
    (void)ignored;
    if (!g_ignore_hup)
        _exit(0);
}

void put(const char* text) {
    ssize_t ignored = write(STDOUT_FILENO, text, std::strlen(text));
    (void)ignored;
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
    const char* mode = std::getenv("SESSION_PROBE_MODE");
    g_ignore_hup = mode != nullptr && std::strcmp(mode, "ignore-hup") == 0;
    const bool is_redrawing = mode != nullptr && std::strcmp(mode, "redraw") == 0;
    struct sigaction action {};
    action.sa_handler = on_hangup;
    sigaction(SIGHUP, &action, nullptr);

    termios raw;
    if (tcgetattr(STDIN_FILENO, &raw) != 0)
        return 5;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    put("\x1b[1;31mREADY\x1b[0m\r\n\x1b[5;10HXY");

    if (is_redrawing)
        put("\r\nPassword: ");
    std::string line;
    char buffer[256];
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        ssize_t ignored = write(record_fd, buffer, static_cast<size_t>(got));
        (void)ignored;
        for (ssize_t i = 0; is_redrawing && i < got; i++) {
            if (buffer[i] == '\r') {
                line.clear();
                put("\r\nWELCOME\r\nPassword: ");
            } else {
                line.push_back(buffer[i]);
                put(("\r\x1b[KPassword: " + line).c_str());
            }
        }
        if (std::memchr(buffer, 0x04, static_cast<size_t>(got)) != nullptr)
            return 0;
    }
    while (g_ignore_hup)
        pause();
    return 0;
}
