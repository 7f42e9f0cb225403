#pragma once

#include <cstddef>
#include <iterator>

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

// A seccomp filter (x86-64 Linux) under which the calling thread, and every thread it
// starts, may make no system call but the exit that ends the process. `forbidden` is what
// any other call meets: SECCOMP_RET_KILL_PROCESS, or SECCOMP_RET_TRAP, a SIGSYS whose
// handler can tell which call it was.
namespace SystemCallFence
{
inline bool allowOnlyExit (unsigned int forbidden)
{
    sock_filter filter[] = {
        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, arch)),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, nr)),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, SYS_exit_group, 0, 1),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT (BPF_RET | BPF_K, forbidden),
    };
    sock_fprog program { (unsigned short) std::size (filter), filter };
    return prctl (PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl (PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}
} // namespace SystemCallFence
