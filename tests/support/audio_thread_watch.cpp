/*
 * Records what a watched thread locks, allocates or asks of the kernel. Wrappers with the C
 * library's names pass each call to note, which counts it if the calling thread is watched, and
 * then forward to the real function. Scope watches the calling thread in place. watchFenced forks
 * a child that records into shared memory, fences off system calls and runs the work, while the
 * parent waits and turns the record into a Report.
 */
#include "audio_thread_watch.h"

#include "system_call_fence.h"

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/syscall.h>

namespace
{
// Set on the watched thread only: other threads lock and allocate freely.
thread_local bool watching = false;

// What the watched thread did first: a name, or a system call's number. In a fenced child
// it lives in memory shared with the parent.
struct Seen
{
    std::atomic<const char*> name { nullptr };
    // -1 stands for none, because 0 is a valid system call number.
    std::atomic<long> systemCall { -1 };
    std::atomic<int> locks { 0 };
    std::atomic<int> allocations { 0 };
    // Holds the text itself, so the parent reads it from the shared memory without following a
    // pointer set by the child. It starts zeroed and note fills at most 63 characters, which
    // leaves the terminator in place.
    char copiedName[64] {};
};
Seen localSeen;
// The record in use: the process's own, except in a fenced child, which points it at the shared
// one.
Seen* seen = &localSeen;

// Runs inside the lock and allocation wrappers, so it keeps to atomics and a plain byte loop: a
// lock or allocation here would call back into it. A mutex lock followed by a malloc leaves locks
// 1, allocations 1 and the name "pthread_mutex_lock".
void note (const char* name, bool allocation = false)
{
    if (! watching)
        return;
    ++(allocation ? seen->allocations : seen->locks);
    const char* none = nullptr;
    // Succeeds only while no name is stored, so later calls are counted but cannot replace the
    // first.
    if (seen->name.compare_exchange_strong (none, name))
        for (size_t i = 0; name[i] != 0 && i + 1 < sizeof (seen->copiedName); ++i)
            seen->copiedName[i] = name[i];
}

// The C library's own function of the same name. The conditions' current version is
// asked for by name: unversioned, the loader may give their old ABI.
template <typename Function>
Function real (const char* name)
{
    const bool condition = std::strncmp (name, "pthread_cond_", 13) == 0;
    // RTLD_NEXT searches the libraries after this one; a plain lookup could find the wrapper
    // itself and recurse without end.
    return reinterpret_cast<Function> (condition ? dlvsym (RTLD_NEXT, name, "GLIBC_2.3.2") : dlsym (RTLD_NEXT, name));
}

// Each is found while the program starts, before any watch, or at its first call if that
// comes earlier (from another unit's start-up). The parameter list is pasted as a whole,
// so it cannot be parenthesised.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define WATCHED(result, name, parameters, arguments)                                                                   \
    namespace                                                                                                          \
    {                                                                                                                  \
        using name##_type = result (*) parameters;                                                                     \
        std::atomic<name##_type> next_##name { real<name##_type> (#name) };                                            \
    }                                                                                                                  \
    extern "C" result name parameters                                                                                  \
    {                                                                                                                  \
        auto next = next_##name.load (std::memory_order_relaxed);                                                      \
        if (next == nullptr)                                                                                           \
            next_##name = next = real<name##_type> (#name);                                                            \
        note (#name);                                                                                                  \
        return next arguments;                                                                                         \
    }
// NOLINTEND(bugprone-macro-parentheses)
} // namespace

// Each wrapper notes the call before forwarding it, so a try that fails to get its lock still
// counts, and a lock that has to wait is on record before its futex call meets the fence.
WATCHED (int, pthread_mutex_lock, (pthread_mutex_t * m), (m))
WATCHED (int, pthread_mutex_trylock, (pthread_mutex_t * m), (m))
WATCHED (int, pthread_mutex_timedlock, (pthread_mutex_t * m, const timespec* t), (m, t))
WATCHED (int, pthread_rwlock_rdlock, (pthread_rwlock_t * l), (l))
WATCHED (int, pthread_rwlock_wrlock, (pthread_rwlock_t * l), (l))
WATCHED (int, pthread_rwlock_tryrdlock, (pthread_rwlock_t * l), (l))
WATCHED (int, pthread_rwlock_trywrlock, (pthread_rwlock_t * l), (l))
WATCHED (int, pthread_rwlock_timedrdlock, (pthread_rwlock_t * l, const timespec* t), (l, t))
WATCHED (int, pthread_rwlock_timedwrlock, (pthread_rwlock_t * l, const timespec* t), (l, t))
WATCHED (int, pthread_spin_lock, (pthread_spinlock_t * l), (l))
WATCHED (int, pthread_spin_trylock, (pthread_spinlock_t * l), (l))
WATCHED (int, pthread_cond_wait, (pthread_cond_t * c, pthread_mutex_t* m), (c, m))
WATCHED (int, pthread_cond_timedwait, (pthread_cond_t * c, pthread_mutex_t* m, const timespec* t), (c, m, t))
WATCHED (int, pthread_cond_signal, (pthread_cond_t * c), (c))
WATCHED (int, pthread_cond_broadcast, (pthread_cond_t * c), (c))
WATCHED (int, sem_wait, (sem_t * s), (s))
WATCHED (int, sem_timedwait, (sem_t * s, const timespec* t), (s, t))
WATCHED (int, sem_trywait, (sem_t * s), (s))
WATCHED (int, sem_post, (sem_t * s), (s))

// The allocator is replaced whole, as the C library allows, forwarding to its own entry
// points (dlsym itself may allocate, so it cannot find them).
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);

    void* malloc (size_t size)
    {
        note ("malloc", true);
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        note ("calloc", true);
        return __libc_calloc (count, size);
    }

    void* realloc (void* old, size_t size)
    {
        note ("realloc", true);
        return __libc_realloc (old, size);
    }

    void free (void* memory)
    {
        // Freeing null does nothing, so it is not counted as a release.
        if (memory != nullptr)
            note ("free", true);
        __libc_free (memory);
    }

    void* memalign (size_t alignment, size_t size)
    {
        note ("memalign", true);
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        note ("aligned_alloc", true);
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** memory, size_t alignment, size_t size)
    {
        note ("posix_memalign", true);
        *memory = __libc_memalign (alignment, size);
        // posix_memalign reports failure through its return value, not through errno.
        return *memory != nullptr ? 0 : ENOMEM;
    }
}

namespace AudioThreadWatch
{
namespace
{
    // Runs as the SIGSYS handler in the fenced child. The number must be stored before the exit,
    // and the exit is made directly because it is the one call the fence lets through. It ends
    // with status 0, so only systemCall shows that the work was cut short.
    void sawSystemCall (int, siginfo_t* info, void*)
    {
        seen->systemCall = info->si_syscall;
        ::syscall (SYS_exit_group, 0);
    }

    // Every system call but the exit traps, and the trap reports which it was.
    bool fenceSystemCalls()
    {
        struct sigaction action
        {
        };
        action.sa_sigaction = sawSystemCall;
        action.sa_flags = SA_SIGINFO;
        // The handler has to be in place before the fence goes up: sigaction is a system call and
        // would itself be trapped afterwards.
        if (sigaction (SIGSYS, &action, nullptr) != 0)
            return false;
        return SystemCallFence::allowOnlyExit (SECCOMP_RET_TRAP);
    }
} // namespace

// Clears the previous name before recording starts. `watching` is a flag, not a depth, so when one
// Scope ends inside another on the same thread, recording stops for both.
Scope::Scope()
{
    seen->name = nullptr;
    seen->copiedName[0] = 0;
    watching = true;
}

Scope::~Scope()
{
    watching = false;
}

std::string Scope::firstCall() const
{
    // Read before the string is built: the string may allocate under the watch, but a name already
    // stored is not replaced.
    const auto* name = seen->name.load();
    return name != nullptr ? name : "";
}

// The order matters. A system call ends the child, so a recorded lock or allocation came before it
// and is named first. `ended` comes last because it says "ran through" after a trapped call too.
std::string Report::summary() const
{
    if (! firstCall.empty())
        return firstCall;
    if (systemCall >= 0)
        return "system call " + std::to_string (systemCall);
    return ended;
}

Report watchFenced (const std::function<void()>& work)
{
    void* shared = mmap (nullptr, sizeof (Seen), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        return { "no shared memory" };
    // Constructed before the fork, so both processes start from the same record; the mapping's
    // zero bytes alone would read as system call 0.
    auto* childSeen = new (shared) Seen;

    const pid_t child = fork();
    if (child == 0)
    {
        seen = childSeen;
        // _exit skips the exit handlers and stream flushing inherited from the parent, which then
        // reports "exit status 3".
        if (! fenceSystemCalls())
            _exit (3);
        // Set only once the fence is up, so the set-up is not counted as the work's.
        watching = true;
        work();
        watching = false;
        ::syscall (SYS_exit_group, 0);
    }
    int status = 0;
    Report report;
    // The failed fork is tested first, because waitpid with -1 would wait for any child of the
    // process.
    if (child < 0 || waitpid (child, &status, 0) != child)
        report.ended = "no child";
    else if (WIFEXITED (status))
        report.ended =
            WEXITSTATUS (status) == 0 ? "ran through" : "exit status " + std::to_string (WEXITSTATUS (status));
    else
        report.ended = WIFSIGNALED (status) ? std::string ("killed by ") + strsignal (WTERMSIG (status)) : "stopped";
    // The record outlives the child, so what it did before a crash is still reported. All of it
    // must be read before the munmap below.
    if (childSeen->name.load() != nullptr)
        report.firstCall = childSeen->copiedName;
    report.systemCall = childSeen->systemCall.load();
    report.locks = childSeen->locks.load();
    report.allocations = childSeen->allocations.load();
    munmap (shared, sizeof (Seen));
    return report;
}

std::string runFenced (const std::function<void()>& work)
{
    return watchFenced (work).summary();
}

} // namespace AudioThreadWatch
