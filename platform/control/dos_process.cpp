// Shell commands: posix_spawn of /bin/sh with a pid descriptor that a socket notifier watches
// on the GUI thread, so the end is seen without polling and without a waiting thread.
#include "dosprocess.h"

#include "doscalls.h"
#include "pmwin.h"
#include "win_core.h"

#include <QSocketNotifier>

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

struct RunningCommand {
    pid_t pid = -1;
    int pid_fd = -1;
    HWND notify = 0;
    ULONG message = 0;
    std::unique_ptr<QSocketNotifier> ended;
    ~RunningCommand() {
        if (pid_fd >= 0)
            close(pid_fd);
    }
};

// GUI thread only.
std::map<ULONG, std::unique_ptr<RunningCommand>>& commands() {
    static std::map<ULONG, std::unique_ptr<RunningCommand>> table;
    return table;
}
ULONG g_next_command_id = 1;

ULONG exit_status_of(int wait_status) {
    if (WIFEXITED(wait_status))
        return static_cast<ULONG>(WEXITSTATUS(wait_status));
    if (WIFSIGNALED(wait_status))
        return 128u + static_cast<ULONG>(WTERMSIG(wait_status));
    return 255u;
}

void command_ended(ULONG id) {
    auto it = commands().find(id);
    if (it == commands().end())
        return;
    int wait_status = 0;
    pid_t reaped;
    do {
        reaped = waitpid(it->second->pid, &wait_status, WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == 0)
        return; // not yet: the descriptor tells again
    const ULONG status = reaped > 0 ? exit_status_of(wait_status) : 255u;
    const HWND notify = it->second->notify;
    const ULONG message = it->second->message;
    it->second->ended->setEnabled(false);
    // The notifier is inside its own signal: it goes when that has returned.
    it->second->ended.release()->deleteLater();
    commands().erase(it);
    WinPostMsg(notify, message, MPFROMLONG(id), MPFROMLONG(status));
}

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
    bool prepare() {
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGCHLD})
            sigaddset(&defaults, sig);
        return posix_spawn_file_actions_addopen(&m_actions, STDIN_FILENO, "/dev/null", O_RDONLY,
                                                0) == 0 &&
               posix_spawnattr_setsigmask(&m_attributes, &none) == 0 &&
               posix_spawnattr_setsigdefault(&m_attributes, &defaults) == 0 &&
               posix_spawnattr_setflags(&m_attributes,
                                        POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }
    const posix_spawn_file_actions_t* actions() const { return &m_actions; }
    const posix_spawnattr_t* attributes() const { return &m_attributes; }

  private:
    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
};

} // namespace

APIRET DosStartCommand(PCSZ command, HWND hwndNotify, ULONG msgEnded, ULONG* pidCommand) {
    if (pidCommand != nullptr)
        *pidCommand = 0;
    if (command == nullptr || *command == '\0' || hwndNotify == 0 ||
        !platform::host::is_gui_thread())
        return ERROR_INVALID_PARAMETER;
    SpawnSetup setup;
    if (!setup.prepare())
        return ERROR_NOT_ENOUGH_MEMORY;
    std::string shell = "/bin/sh";
    std::string dash_c = "-c";
    std::string text = command;
    char* argv[] = {shell.data(), dash_c.data(), text.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, shell.c_str(), setup.actions(), setup.attributes(), argv, environ) != 0)
        return ERROR_NOT_ENOUGH_MEMORY;

    auto running = std::make_unique<RunningCommand>();
    running->pid = pid;
    running->notify = hwndNotify;
    running->message = msgEnded;
    running->pid_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (running->pid_fd < 0) {
        // Without a descriptor the end could not be seen: take the child down now.
        kill(pid, SIGKILL);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    const ULONG id = g_next_command_id++;
    running->ended = std::make_unique<QSocketNotifier>(running->pid_fd, QSocketNotifier::Read);
    QObject::connect(running->ended.get(), &QSocketNotifier::activated,
                     [id] { command_ended(id); });
    commands()[id] = std::move(running);
    if (pidCommand != nullptr)
        *pidCommand = id;
    return NO_ERROR;
}

BOOL DosQueryCommandRunning(ULONG idCommand) {
    return commands().count(idCommand) != 0 ? TRUE : FALSE;
}
