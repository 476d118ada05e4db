// The start of Kivara without its window, for the one-instance tests: it reads the command line
// and hands its files to the running instance exactly as `kivara` does, and exits 3 where `kivara`
// would go on to become the instance itself.
#include "Startup.h"

int main(int argc, char** argv) {
    const Start start = beginStart(argc, argv);
    return start.exitCode.value_or(3);
}
