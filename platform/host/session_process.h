// A program running on a pseudo-terminal, as a child of this process: started without a shell,
// hung up as a process group, and reaped by its own pid only. Owns the terminal's master side
// and a pid descriptor that becomes readable when the child ends, so the session can wait for
// both with socket notifiers instead of polling. One thread at a time (the GUI thread).
#pragma once

#include "pmtypes.h"
#include "unique_fd.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform::host {

struct SpawnRequest {
    std::string program;  // host path, already resolved
    std::string argument; // passed as the one argument when not empty
    int rows = 25;
    int columns = 80;
};

class SessionProcess {
  public:
    SessionProcess() = default;
    ~SessionProcess();
    SessionProcess(const SessionProcess&) = delete;
    SessionProcess& operator=(const SessionProcess&) = delete;

    // Starts the program; NO_ERROR, or the return code of the failure (the child that could
    // not start is reaped before this returns).
    APIRET spawn(const SpawnRequest& request);

    pid_t pid() const { return m_pid; }
    int master_fd() const { return m_master.get(); }
    int exit_fd() const { return m_exit.get(); }
    bool is_reaped() const { return m_reaped; }

    enum class IoResult { Done, WouldBlock, Closed };
    // Reads what the program wrote (non-blocking), at most limit bytes: Done when the limit
    // was reached (there may be more), WouldBlock when all was read, Closed when its side is
    // gone.
    IoResult read_output(std::string* out, std::size_t limit);
    // Writes as much of bytes as the terminal takes; *written tells how much.
    IoResult write_input(std::string_view bytes, std::size_t* written);

    // Whether the terminal echoes what is typed (its own echo, before the program reads it).
    bool echoes_typing() const;
    // Sends a signal to the child's process group.
    void signal_group(int signal_number);
    // Closes the master side; the kernel hangs the terminal up.
    void close_terminal();
    // Reaps the child when it has ended; true once it is reaped.
    bool try_reap();
    // Waits (real time) until the child has ended or the deadline of the steady clock has
    // come; true when it has ended. It is not reaped, so its process group can still be named.
    bool wait_for_end(std::chrono::steady_clock::time_point deadline) const;

  private:
    pid_t m_pid = -1;
    UniqueFd m_master;
    UniqueFd m_exit;
    bool m_reaped = false;
};

// The return code for an errno of a failed start.
APIRET start_error_code(int error_number);

} // namespace platform::host
