/*
 * Forks a program with standard output and standard error sent to two files in a fresh folder
 * under /tmp, waits for it, and turns its wait status and the two files into a ToolRun. start
 * makes the folder and the child; finish reads the files and removes the folder, so it must come
 * after the wait that fills in the status. The two public functions differ in the waiting: for one
 * child, perhaps killed on the way, or for a batch started together.
 */
#include "tool_process.h"

#include "../quotes/quote_lines.h"
#include "file_bytes.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tool_test {
namespace {

struct Child {
    pid_t pid = -1;
    std::filesystem::path out_dir;
};

Child start(const std::vector<std::string>& args, const ToolOptions& options) {
    // Outside the working folder, so a test sees only the files the tool made.
    char pattern[] = "/tmp/quotara-tool-out-XXXXXX";
    Child child{-1, mkdtemp(pattern)};
    const std::string out_path = (child.out_dir / "out").string();
    const std::string err_path = (child.out_dir / "err").string();

    std::vector<std::string> argv_text{options.program};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    // These pointers lead into the strings of argv_text, which must stay unchanged until execv has
    // used them.
    std::vector<char*> argv;
    for (auto& arg : argv_text)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    child.pid = fork();
    if (child.pid == 0) {
        const int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        for (const auto& [name, value] : options.environment) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        // With SIGXFSZ ignored, which lasts through execv, a write past the limit fails with
        // EFBIG; otherwise the signal ends the child.
        if (options.file_size_limit > 0) {
            if (options.is_sigxfsz_ignored)
                std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                               static_cast<rlim_t>(options.file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and the unflushed buffers
        // copied from the parent.
        _exit(127);
    }
    return child;
}

bool has_file_starting_with(const std::string& prefix) {
    // A folder that cannot be opened gives the end iterator, so the answer is then false.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(".", ec)) {
        if (entry.path().filename().string().starts_with(prefix))
            return true;
    }
    return false;
}

ToolRun finish(const Child& child, int status) {
    ToolRun run;
    if (WIFEXITED(status))
        run.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    run.out = testkit::read_file(child.out_dir / "out");
    run.err = testkit::read_file(child.out_dir / "err");
    std::filesystem::remove_all(child.out_dir);
    return run;
}

} // namespace

ToolRun run_tool(const std::vector<std::string>& args, const ToolOptions& options) {
    const Child child = start(args, options);
    int status = 0;
    if (!options.kill_when_prefix_exists.empty()) {
        // The file can live for a moment only, so the folder is watched as closely as can be.
        while (waitpid(child.pid, &status, WNOHANG) == 0) {
            if (has_file_starting_with(options.kill_when_prefix_exists)) {
                kill(child.pid, SIGKILL);
                // The child still has to be reaped; if it ended by itself just before the kill,
                // status holds its own exit.
                waitpid(child.pid, &status, 0);
                break;
            }
            sched_yield();
        }
    } else {
        waitpid(child.pid, &status, 0);
    }
    return finish(child, status);
}

std::vector<ToolRun> run_tools_at_once(const std::vector<std::vector<std::string>>& runs) {
    std::vector<Child> children;
    for (const auto& args : runs)
        children.push_back(start(args, {}));
    std::vector<ToolRun> results;
    // Waiting in the order of starting keeps results[i] the result of runs[i], whichever child
    // ends first.
    for (const Child& child : children) {
        int status = 0;
        waitpid(child.pid, &status, 0);
        results.push_back(finish(child, status));
    }
    return results;
}

} // namespace tool_test
