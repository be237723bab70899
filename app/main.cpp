// The program's entry: the command line, start-up, the main loop and shutdown. The process
// ends with exit code 0 after a run, and 1 when the program could not start (no display, or a
// start-up step failed and was reported); "--help" and "--version" print and end with 0.
#include "command_line.h"
#include "program.h"

int main(int argc, char* argv[]) {
    if (PrintCommandLineInfo(argc, argv))
        return 0;
    ReadCommandLine(argc, argv);
    int rc = 0;
    if (Initialize()) {
        MainLoop();
    } else {
        ReportError();
        rc = 1;
    }
    EndProgram();
    return rc;
}
