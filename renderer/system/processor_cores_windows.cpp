/*
 * Counts the set bits of the process's affinity mask: 1011 in binary gives 3 cores.
 */
#include "processor_cores.h"

#include <algorithm>
#include <bitset>
#include <thread>
#include <windows.h>

namespace Quill::Render
{
int usableCores()
{
    DWORD_PTR process = 0, system = 0;
    // A zero mask names no cores, so the hardware's count is used.
    if (GetProcessAffinityMask (GetCurrentProcess(), &process, &system) && process != 0)
        return (int) std::bitset<sizeof (DWORD_PTR) * 8> (process).count();
    return (int) std::max (1u, std::thread::hardware_concurrency());
}
} // namespace Quill::Render
