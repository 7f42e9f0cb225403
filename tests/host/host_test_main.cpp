#include "isolated_home_main.h"
#include "x_error_handler.h"

// Hosts read ~/.lv2 first and keep the first copy of a URI: an installed copy would
// shadow the build under test.
int main (int argc, char** argv)
{
    ignoreXErrors();
    return runTestsInIsolatedHome (argc, argv, "corvane-host-home");
}
