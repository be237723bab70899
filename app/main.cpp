// The program's entry: the command line, start-up, the main loop and shutdown. The process
// always ends with exit code 0.
#include "command_line.h"
#include "program.h"

int main(int argc, char* argv[]) {
    ReadCommandLine(argc, argv);
    if (Initialize())
        MainLoop();
    else
        ReportError();
    EndProgram();
    return 0;
}
