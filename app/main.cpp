// The program's entry: the command line, start-up, the main loop and shutdown. The process
// ends with exit code 0 after a run, and 1 when the program could not start (no display, or a
// start-up step failed and was reported).
#include "command_line.h"
#include "program.h"

int main(int argc, char* argv[]) {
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
