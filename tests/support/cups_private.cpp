/*
 * Runs a scheduler of its own for a test by way of a shell script and the CUPS command-line tools.
 * The PrivateCups constructor makes a fresh folder, starts the scheduler in it and then points
 * this process's environment at its socket, which the commands started later inherit; the
 * destructor undoes this in reverse. Queues write their jobs to files in that folder. The
 * environment is shared by the whole process, so two of these objects cannot be used side by side.
 * SilentServer is separate and needs no scheduler.
 */
#include "cups_private.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <random>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace cups_test {
namespace {

std::string script() {
    return std::string(QUOTARA_TEST_DATA) + "/../print/cups_private.sh";
}

// Makes one shell word of any text. A single quote cannot stand inside single quotes, so it closes
// them, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

} // namespace

// The full path is tried too, because an ordinary user's PATH may leave out /usr/sbin.
bool has_cupsd() {
    return std::system("command -v cupsd >/dev/null 2>&1 || test -x /usr/sbin/cupsd") == 0;
}

bool start_for_test(std::unique_ptr<PrivateCups>& cups, const std::string& pdf_queue) {
    // The assertions end this lambda only; the answer tells the caller to stop as well.
    [&] {
        if (!has_cupsd())
            GTEST_SKIP() << "cupsd is not installed";
        cups = std::make_unique<PrivateCups>();
        ASSERT_TRUE(cups->is_running()) << "see " << cups->dir() / "start.log";
        if (!pdf_queue.empty()) {
            ASSERT_TRUE(cups->add_pdf_queue(pdf_queue));
        }
    }();
    // Looks at the state of the whole test, so a fatal failure from before this call also gives
    // false.
    return !::testing::Test::IsSkipped() && !::testing::Test::HasFatalFailure();
}

// Bytes are appended by count, so zero bytes in the output are kept. The exit status is dropped; a
// command that cannot be started gives an empty string.
std::string command_output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    pclose(pipe);
    return out;
}

PrivateCups::PrivateCups() {
    std::random_device random;
    m_dir = std::filesystem::temp_directory_path() /
            ("quotara-cups-" + std::to_string(getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(m_dir);
    if (!has_cupsd())
        return;
    // The shell opens start.log before the script runs, so the folder has to exist by now. The log
    // is what a failed start_for_test points to.
    m_is_running = std::system(("bash " + quoted(script()) + " start " + quoted(m_dir.string()) +
                                " >" + quoted((m_dir / "start.log").string()) + " 2>&1")
                                   .c_str()) == 0;
    if (!m_is_running)
        return;
    // Set only after a successful start. PRINTER and LPDEST are removed because the CUPS tools
    // prefer them to the scheduler's default queue.
    setenv("CUPS_SERVER", (m_dir / "cups.sock").c_str(), 1);
    setenv("CUPS_SERVERROOT", (m_dir / "etc").c_str(), 1);
    unsetenv("PRINTER");
    unsetenv("LPDEST");
}

// The scheduler is stopped first, as its socket and output lie in the folder removed last. The
// error code form keeps remove_all from throwing out of a destructor.
PrivateCups::~PrivateCups() {
    if (m_is_running)
        std::system(("bash " + quoted(script()) + " stop " + quoted(m_dir.string())).c_str());
    unsetenv("CUPS_SERVER");
    unsetenv("CUPS_SERVERROOT");
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

std::filesystem::path PrivateCups::output_of(const std::string& queue) const {
    return m_dir / "out" / (queue + ".out");
}

bool PrivateCups::run(const std::string& command) const {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// -E has to follow -p: there it enables the queue and lets it accept jobs, while ahead of it it
// asks for encryption.
bool PrivateCups::add_pdf_queue(const std::string& queue) const {
    return run("lpadmin -p " + quoted(queue) + " -E -v " +
               quoted("file://" + output_of(queue).string()) +
               " -P /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd -o PageSize=A4");
}

bool PrivateCups::add_raw_queue(const std::string& queue) const {
    return run("lpadmin -p " + quoted(queue) + " -E -v " +
               quoted("file://" + output_of(queue).string()));
}

bool PrivateCups::set_default(const std::string& queue) const {
    return run("lpadmin -d " + quoted(queue));
}

bool PrivateCups::wait_until_idle(const std::string& queue) const {
    // The scheduler tells nobody outside when a job is done, so ask it until it says so.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (command_output("lpstat -o " + quoted(queue) + " 2>/dev/null").empty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Finished jobs are listed because of "-W all", and lpstat prints one line for each job.
int PrivateCups::job_count(const std::string& queue) const {
    const std::string listing =
        command_output("lpstat -W all -o " + quoted(queue) + " 2>/dev/null");
    std::istringstream lines(listing);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            ++count;
    return count;
}

// An old socket file would make bind fail, so it is removed first. Connections are never accepted:
// the kernel completes them in the queue of listen, so a client connects and then waits for an
// answer.
SilentServer::SilentServer(std::string path) : m_path(std::move(path)) {
    m_fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", m_path.c_str());
    unlink(m_path.c_str());
    m_is_listening = m_fd >= 0 &&
                     bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     listen(m_fd, 16) == 0;
}

// A waiting connection makes the listening socket readable, and it stays so because nothing
// accepts it.
bool SilentServer::has_caller_within(int ms) const {
    pollfd caller{m_fd, POLLIN, 0};
    return m_is_listening && poll(&caller, 1, ms) > 0;
}

SilentServer::~SilentServer() {
    if (m_fd >= 0)
        close(m_fd);
    unlink(m_path.c_str());
}

} // namespace cups_test
