#include "isolated_home_main.h"

// The concurrency test opens editors, which read the user's settings file.
int main (int argc, char** argv)
{
    return runTestsInIsolatedHome (argc, argv, "corvane-stress-home");
}
