#include "isolated_home_main.h"

// Editors read and write the user's settings file.
int main (int argc, char** argv)
{
    return runTestsInIsolatedHome (argc, argv, "corvane-gui-home");
}
