// Shell commands: posix_spawn of /bin/sh with a pid descriptor that a socket notifier watches
// on the GUI thread, so the end is seen without polling and without a waiting thread; output
// meant for a hook comes through a pipe that another notifier watches.
#include "dosprocess.h"

#include "doscalls.h"
#include "pmwin.h"
#include "win_core.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <string>

extern char** environ;

namespace {

// One started command, owned by the table from a successful start until command_ended erases it.
// The destructor body closes the descriptors before the notifier members are destroyed, so
// command_ended retires the notifiers first.
struct RunningCommand {
    pid_t pid = -1;
    int pid_fd = -1;
    // The reading end of the pipe; -1 when there is no hook or once read_output has closed it.
    int output_fd = -1;
    HWND notify = 0;
    ULONG message = 0;
    PFNCOMMANDOUTPUT output_hook = nullptr;
    PVOID output_hook_user = nullptr;
    std::unique_ptr<QSocketNotifier> ended;
    std::unique_ptr<QSocketNotifier> output_ready;
    ~RunningCommand() {
        if (pid_fd >= 0)
            close(pid_fd);
        if (output_fd >= 0)
            close(output_fd);
    }
};

// GUI thread only.
std::map<ULONG, std::unique_ptr<RunningCommand>>& commands() {
    static std::map<ULONG, std::unique_ptr<RunningCommand>> table;
    return table;
}
// Starts at 1 because start_command reports 0 when nothing was started.
ULONG g_next_command_id = 1;

// Follows the shell's convention: exit code 3 gives 3, and an end by SIGKILL (9) gives 128 + 9 =
// 137. Anything else gives 255.
ULONG exit_status_of(int wait_status) {
    if (WIFEXITED(wait_status))
        return static_cast<ULONG>(WEXITSTATUS(wait_status));
    if (WIFSIGNALED(wait_status))
        return 128u + static_cast<ULONG>(WTERMSIG(wait_status));
    return 255u;
}

// Notifiers may be retired from their own signal: they go when it has returned.
void retire(std::unique_ptr<QSocketNotifier>& notifier) {
    if (notifier) {
        notifier->setEnabled(false);
        // release() empties the pointer, so deleteLater is the only deletion and a second retire
        // of the same notifier does nothing.
        notifier.release()->deleteLater();
    }
}

// Reads what is there without waiting (a child the command left behind may hold the pipe),
// at most max_reads buffers, so that a flood cannot hold the thread: the notifier tells again.
constexpr int k_reads_while_running = 16;
constexpr int k_reads_at_the_end = 256; // what the command wrote last, up to a megabyte
void read_output(RunningCommand& command, int max_reads) {
    char buffer[4096];
    // For a command without a hook output_fd is -1, so the loop ends before the null hook could be
    // called. An interrupted read uses up one of the max_reads turns.
    for (int reads = 0; reads < max_reads && command.output_fd >= 0; reads++) {
        const ssize_t got = read(command.output_fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got > 0) {
            command.output_hook(command.output_hook_user, buffer, static_cast<ULONG>(got));
            continue;
        }
        // Zero means that every writing end is closed; that or a real error ends the output for
        // good. The notifier goes before the close, so it never watches a number that another file
        // may get. EAGAIN only means empty for now, and the pipe stays open.
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            retire(command.output_ready);
            close(command.output_fd);
            command.output_fd = -1;
        }
        return;
    }
}

void output_ready(ULONG id) {
    // Looked up by id, so a signal that comes after the command was erased finds nothing and is
    // ignored.
    auto it = commands().find(id);
    if (it != commands().end())
        read_output(*it->second, k_reads_while_running);
}

// Finishes a command in a fixed order: reap the process, hand over the last output, retire the
// notifiers, erase the entry, post the message. The hook has therefore had its last call before
// the end message is posted.
void command_ended(ULONG id) {
    auto it = commands().find(id);
    if (it == commands().end())
        return;
    int wait_status = 0;
    pid_t reaped;
    do {
        // WNOHANG keeps the GUI thread from blocking here.
        reaped = waitpid(it->second->pid, &wait_status, WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == 0)
        return; // not yet: the descriptor tells again
    // A failed waitpid leaves no status to decode, so the command is reported as ended with 255.
    const ULONG status = reaped > 0 ? exit_status_of(wait_status) : 255u;
    // Copied out because the erase below destroys the entry.
    const HWND notify = it->second->notify;
    const ULONG message = it->second->message;
    // The hook runs while the iterator is in use; a hook that starts another command does no harm,
    // as inserting into a std::map leaves its iterators valid.
    read_output(*it->second, k_reads_at_the_end);
    retire(it->second->output_ready);
    retire(it->second->ended);
    commands().erase(it);
    // Posted after the erase, so the receiver already finds DosQueryCommandRunning false for this
    // id.
    WinPostMsg(notify, message, MPFROMLONG(id), MPFROMLONG(status));
}

// Holds the two posix_spawn objects and destroys them on every way out of start_command. Copying
// is barred because two copies would destroy the same objects twice.
class SpawnSetup {
  public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawnattr_init(&m_attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    // output_fd, when not -1, becomes the command's standard output and error.
    bool prepare(int output_fd) {
        // A blocked or ignored signal would be inherited through the spawn. The empty mask and the
        // default actions let the command react to these signals whatever this process has set.
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGCHLD})
            sigaddset(&defaults, sig);
        // The copies on 1 and 2 stay open in the command, while the pipe's own descriptors close
        // there through O_CLOEXEC. Without a hook the command shares this process's output and
        // error.
        if (output_fd >= 0 &&
            (posix_spawn_file_actions_adddup2(&m_actions, output_fd, STDOUT_FILENO) != 0 ||
             posix_spawn_file_actions_adddup2(&m_actions, output_fd, STDERR_FILENO) != 0))
            return false;
        // A group of its own, so that a stop ends whatever the command started.
        return posix_spawn_file_actions_addopen(&m_actions, STDIN_FILENO, "/dev/null", O_RDONLY,
                                                0) == 0 &&
               posix_spawnattr_setsigmask(&m_attributes, &none) == 0 &&
               posix_spawnattr_setsigdefault(&m_attributes, &defaults) == 0 &&
               posix_spawnattr_setpgroup(&m_attributes, 0) == 0 &&
               posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK |
                                                           POSIX_SPAWN_SETSIGDEF |
                                                           POSIX_SPAWN_SETPGROUP) == 0;
    }
    const posix_spawn_file_actions_t* actions() const { return &m_actions; }
    const posix_spawnattr_t* attributes() const { return &m_attributes; }

  private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

// Both public start calls end here; a null pfnOutput means no pipe and no output notifier. Only
// the GUI thread may call it, as the table has no lock and the notifiers belong to the calling
// thread.
APIRET start_command(PCSZ command, HWND hwndNotify, ULONG msgEnded, PFNCOMMANDOUTPUT pfnOutput,
                     PVOID pUser, ULONG* pidCommand) {
    if (pidCommand != nullptr)
        *pidCommand = 0;
    if (command == nullptr || *command == '\0' || hwndNotify == 0 ||
        !platform::host::is_gui_thread())
        return ERROR_INVALID_PARAMETER;
    // Both stay -1 without a hook, and the later steps test for that.
    int pipe_fds[2] = {-1, -1};
    if (pfnOutput != nullptr && pipe2(pipe_fds, O_CLOEXEC) != 0)
        return ERROR_NOT_ENOUGH_MEMORY;
    auto running = std::make_unique<RunningCommand>();
    // Handed over at once, so each early return below closes the reading end through the
    // destructor.
    running->output_fd = pipe_fds[0];
    SpawnSetup setup;
    const bool is_prepared = setup.prepare(pipe_fds[1]);
    // posix_spawn takes pointers to writable characters, so the arguments are local strings that
    // outlive the call.
    std::string shell = "/bin/sh";
    std::string dash_c = "-c";
    std::string text = command;
    char* argv[] = {shell.data(), dash_c.data(), text.data(), nullptr};
    pid_t pid = -1;
    const bool is_spawned = is_prepared && posix_spawn(&pid, shell.c_str(), setup.actions(),
                                                       setup.attributes(), argv, environ) == 0;
    // Closed even when the spawn failed. If this end stayed open here, the reader would never see
    // the end of the output.
    if (pipe_fds[1] >= 0)
        close(pipe_fds[1]); // the command holds the writing end now
    if (!is_spawned)
        return ERROR_NOT_ENOUGH_MEMORY;

    running->pid = pid;
    running->notify = hwndNotify;
    running->message = msgEnded;
    running->output_hook = pfnOutput;
    running->output_hook_user = pUser;
    // The child has not been reaped, so its pid cannot have been reused even if it has already
    // ended. The descriptor becomes readable when the process ends.
    running->pid_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (running->pid_fd < 0) {
        // Without a descriptor the end could not be seen: take the command down now.
        kill(-pid, SIGKILL);
        // Reaps the killed shell so that no zombie is left behind.
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    const ULONG id = g_next_command_id++;
    running->ended = std::make_unique<QSocketNotifier>(running->pid_fd, QSocketNotifier::Read);
    // The handler keeps the id and not a pointer, so it holds nothing that the erase could leave
    // dangling.
    QObject::connect(running->ended.get(), &QSocketNotifier::activated,
                     [id] { command_ended(id); });
    if (running->output_fd >= 0) {
        // Only the reading end stops waiting; the command's writes still block when the pipe is
        // full.
        fcntl(running->output_fd, F_SETFL, fcntl(running->output_fd, F_GETFL) | O_NONBLOCK);
        running->output_ready =
            std::make_unique<QSocketNotifier>(running->output_fd, QSocketNotifier::Read);
        QObject::connect(running->output_ready.get(), &QSocketNotifier::activated,
                         [id] { output_ready(id); });
    }
    // The notifiers fire from this thread's event loop, so the entry is in the table before either
    // handler can look for it.
    commands()[id] = std::move(running);
    if (pidCommand != nullptr)
        *pidCommand = id;
    return NO_ERROR;
}

} // namespace

APIRET DosStartCommand(PCSZ command, HWND hwndNotify, ULONG msgEnded, ULONG* pidCommand) {
    return start_command(command, hwndNotify, msgEnded, nullptr, nullptr, pidCommand);
}

APIRET DosStartCommandWithOutput(PCSZ command, HWND hwndNotify, ULONG msgEnded,
                                 PFNCOMMANDOUTPUT pfnOutput, PVOID pUser, ULONG* pidCommand) {
    // Refused here because start_command would take a null hook as a request to run without one.
    if (pfnOutput == nullptr) {
        if (pidCommand != nullptr)
            *pidCommand = 0;
        return ERROR_INVALID_PARAMETER;
    }
    return start_command(command, hwndNotify, msgEnded, pfnOutput, pUser, pidCommand);
}

// Only sends the signal. The entry stays until command_ended reaps the shell, so the end message
// still comes, normally with status 137.
APIRET DosStopCommand(ULONG idCommand) {
    auto it = commands().find(idCommand);
    if (it == commands().end() || !platform::host::is_gui_thread())
        return ERROR_INVALID_PARAMETER;
    // The negative pid addresses the group that prepare() set up, whose id is the shell's pid. An
    // entry in the table has not been reaped, so the number still belongs to this command.
    kill(-it->second->pid, SIGKILL);
    return NO_ERROR;
}

// Stays TRUE for a process that has ended until command_ended has handled it; 0 and unknown ids
// give FALSE.
BOOL DosQueryCommandRunning(ULONG idCommand) {
    return commands().count(idCommand) != 0 ? TRUE : FALSE;
}
