// Runs quotara-track (or another program) as a child process in the current folder and
// collects its exit status, standard output and standard error; optionally with a file-size
// limit, to make its writes fail the way a full disk does, killed once a file whose name
// starts with a given text appears, with changed environment variables, or several at once.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tool_test {

struct ToolRun {
    int exit_code = -1; // -1 when it ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

struct ToolOptions {
    long file_size_limit = 0; // bytes; 0 for none
    bool is_sigxfsz_ignored = true;
    std::string kill_when_prefix_exists = {}; // SIGKILL the tool once such a file is in the folder
    std::string program = QUOTARA_TRACK;
    // Variables to set (a value) or remove (no value) in the child.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment = {};
};

ToolRun run_tool(const std::vector<std::string>& args, const ToolOptions& options = {});

// Starts every run before waiting for any, so that they work at the same time.
std::vector<ToolRun> run_tools_at_once(const std::vector<std::vector<std::string>>& runs);

} // namespace tool_test
