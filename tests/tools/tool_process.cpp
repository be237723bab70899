/*
 * Runs QUOTARA_TRACK once in a forked child and returns how it ended and what it printed. The
 * child writes into two files in a fresh folder under /tmp; the parent waits, or watches for a
 * path and kills the child when it appears, and reads the files only after the child is reaped.
 */
#include "tool_process.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tool_test {
namespace {

// Reads in binary, so the bytes come back unchanged; a file that cannot be opened gives an empty
// text.
std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

ToolRun run_tool(const std::vector<std::string>& args, const ToolOptions& options) {
    // Outside the working folder, so a test sees only the files the tool made.
    char pattern[] = "/tmp/quotara-tool-out-XXXXXX";
    const std::filesystem::path out_dir = mkdtemp(pattern);
    const std::string out_path = (out_dir / "out").string();
    const std::string err_path = (out_dir / "err").string();

    std::vector<std::string> argv_text{QUOTARA_TRACK};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    // Holds pointers into argv_text, so that vector may not change before execv.
    std::vector<char*> argv;
    for (auto& arg : argv_text)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        if (options.file_size_limit > 0) {
            // An ignored signal stays ignored after execv, so the tool sees a failed write instead
            // of being ended by SIGXFSZ.
            if (options.is_sigxfsz_ignored)
                std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(options.file_size_limit),
                               static_cast<rlim_t>(options.file_size_limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execv(argv[0], argv.data());
        // Runs only if execv fails, and keeps the child from going on as a second copy of the
        // test.
        _exit(127);
    }
    int status = 0;
    if (!options.kill_when_exists.empty()) {
        // Ends as well when the child exits before the path appears; status is then already filled
        // in.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::filesystem::exists(options.kill_when_exists)) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            sched_yield();
        }
    } else {
        waitpid(pid, &status, 0);
    }
    ToolRun run;
    if (WIFEXITED(status))
        run.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        run.signal = WTERMSIG(status);
    run.out = slurp(out_path);
    run.err = slurp(err_path);
    // Both files must have been read by now, as this removes them with their folder.
    std::filesystem::remove_all(out_dir);
    return run;
}

} // namespace tool_test
