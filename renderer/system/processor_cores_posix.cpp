/*
 * Counts the cores in the affinity mask on Linux, and the hardware's threads elsewhere or when
 * that call fails.
 */
#include "processor_cores.h"

#include <algorithm>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace Quill::Render
{
int usableCores()
{
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO (&allowed);
    if (sched_getaffinity (0, sizeof (allowed), &allowed) == 0)
        return std::max (1, CPU_COUNT (&allowed));
#endif
    // hardware_concurrency may return 0 for unknown.
    return (int) std::max (1u, std::thread::hardware_concurrency());
}
} // namespace Quill::Render
