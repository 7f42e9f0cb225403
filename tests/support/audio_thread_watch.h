#pragma once

// Sees everything a thread does that an audio thread must not: each lock taken or waited
// on (pthread mutexes, read-write locks, spin locks, conditions, semaphores), each heap
// allocation, and, in a fenced child process, each system call (which covers the futex
// and atomic waits and every kernel call the rest misses).
//
// The lock and allocation functions are defined in this library, in front of the C
// library's: a test program links it (the audio_thread_watch target) and exports its
// symbols, so a plug-in the program loads calls them too. A format's test then drives its
// own entry point (a VST3's process, an LV2's run, a CLAP's process...) inside runFenced.
#include <functional>
#include <string>

namespace AudioThreadWatch
{
// While one lives, the calling thread's locks, waits and allocations are recorded.
class Scope
{
public:
    Scope();
    ~Scope();
    Scope (const Scope&) = delete;
    Scope& operator= (const Scope&) = delete;
    // What the thread did first under the watch ("pthread_mutex_lock", "malloc"...), or "".
    std::string firstCall() const;
};

// What a fenced run saw.
struct Report
{
    std::string ended;     // "ran through", or what stopped the child
    std::string firstCall; // the first lock, wait or allocation ("pthread_mutex_lock", "malloc"...), or ""
    long systemCall = -1;  // the system call that stopped the work, or -1
    int locks = 0;         // locks taken and waits and wake-ups, each counted
    int allocations = 0;   // allocations and releases, each counted
    // "ran through" where the work did none of it, else the first thing it did.
    std::string summary() const;
};
Report watchFenced (const std::function<void()>& work);

// Runs `work` in a forked child under the watch, where the first system call other than
// the final exit stops it. Returns "ran through", or what the work did first:
// "pthread_mutex_lock", "malloc", "system call 202"... The child has only the calling
// thread: the work must not wait for another.
std::string runFenced (const std::function<void()>& work);

} // namespace AudioThreadWatch
