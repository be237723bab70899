// A private CUPS scheduler for one test, started with tests/print/cups_private.sh in a fresh
// folder and stopped at the end, and the client environment (CUPS_SERVER, CUPS_SERVERROOT; no
// PRINTER or LPDEST) pointed at it while it runs. Helpers add queues and wait for jobs; a
// silent server stands for a scheduler that hangs.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace cups_test {

// Whether a scheduler can be started here (cupsd installed).
bool has_cupsd();

class PrivateCups {
  public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool is_running() const { return m_is_running; }
    const std::filesystem::path& dir() const { return m_dir; }
    // The file a queue added with add_pdf_queue writes its jobs to.
    std::filesystem::path output_of(const std::string& queue) const;

    // Runs a shell command with this scheduler's environment; true when it exits with 0.
    bool run(const std::string& command) const;
    // A queue with the generic PDF driver on A4 paper writing to output_of(queue).
    bool add_pdf_queue(const std::string& queue) const;
    // A queue without a driver.
    bool add_raw_queue(const std::string& queue) const;
    bool set_default(const std::string& queue) const;
    // Waits (bounded) until the queue has no job left to do; false when it did not get there.
    bool wait_until_idle(const std::string& queue) const;
    // How many jobs the queue has had, done or not.
    int job_count(const std::string& queue) const;

  private:
    std::filesystem::path m_dir;
    bool m_is_running = false;
};

// For a test's SetUp: starts a scheduler into cups and, when pdf_queue is given, adds that PDF
// queue. The test is skipped where cupsd is not installed and fails where the scheduler or
// the queue does not come up; true when the test goes on.
bool start_for_test(std::unique_ptr<PrivateCups>& cups, const std::string& pdf_queue = {});

// The output of a shell command (standard output only).
std::string command_output(const std::string& command);

// A local socket that takes connections and never answers: a scheduler that hangs.
class SilentServer {
  public:
    explicit SilentServer(std::string path);
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    bool is_listening() const { return m_is_listening; }
    // Waits (real time, at most ms) until a client has connected; true when one has.
    bool has_caller_within(int ms) const;

  private:
    std::string m_path;
    int m_fd = -1;
    bool m_is_listening = false;
};

} // namespace cups_test
