// Runs quotara-track as a child process in the current folder and collects its exit status,
// standard output and standard error; optionally with a file-size limit, to make its writes
// fail the way a full disk does, or killed once a given file appears.
#pragma once

#include <string>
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
    std::string kill_when_exists; // SIGKILL the tool as soon as this file exists
};

ToolRun run_tool(const std::vector<std::string>& args, const ToolOptions& options = {});

} // namespace tool_test
