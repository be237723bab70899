// The installer's entry: a batch run when the command line asks for one, otherwise the
// window. Exit code 0 after a windowed run, 1 when the window could not be set up; the batch
// run's codes are its own (batch.cpp).
#include "installer.h"

int main(int argc, char* argv[]) {
    int rc = RunBatch(argc, argv);
    if (rc >= 0)
        return rc;
    if (!InitInstaller()) {
        EndInstaller();
        return 1;
    }
    RunInstaller();
    EndInstaller();
    return 0;
}
