// A save that runs out of room half way: the process may not make a file
// larger than a cap (RLIMIT_FSIZE), so a write past it fails with EFBIG, as
// on a full disk or over a quota, and even when the tests run as root.
//
// Meant as the statement of EXPECT_EXIT in the "fast" death-test style (a
// fork, so the child saves over the very files the test prepared): the child
// exits with the save's answer, kSaveAnsweredFalse or kSaveAnsweredTrue, and
// the limit never outlives it. SIGXFSZ is ignored: its default would kill the
// child instead of failing the write.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

constexpr int kSaveAnsweredFalse = 3;
constexpr int kSaveAnsweredTrue = 4;

template <typename Save>
[[noreturn]] void exitWithCappedSave (rlim_t capBytes, Save save)
{
    std::signal (SIGXFSZ, SIG_IGN);
    rlimit cap {};
    if (getrlimit (RLIMIT_FSIZE, &cap) != 0)
        std::_Exit (1);
    cap.rlim_cur = capBytes;
    if (setrlimit (RLIMIT_FSIZE, &cap) != 0)
        std::_Exit (1);
    std::_Exit (save () ? kSaveAnsweredTrue : kSaveAnsweredFalse);
}
