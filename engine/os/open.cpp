#include "engine/os/open.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>

namespace os
{
bool openTarget (const char* target)
{
    if (!target)
        return false;
    // argv entries are not modified by posix_spawnp; the casts only satisfy
    // its C signature.
    char* argv[] = {const_cast<char*> ("xdg-open"), const_cast<char*> (target), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp (&child, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0)
    {
        std::fprintf (stderr, "xdg-open could not be started: %s\n", std::strerror (error));
        return false;
    }
    // Reap the child whenever it ends, without holding up the caller.
    try
    {
        std::thread ([child] () {
            int status = 0;
            while (waitpid (child, &status, 0) < 0 && errno == EINTR)
            {
            }
        }).detach ();
    }
    catch (const std::system_error&)
    {
        // No waiter: the child stays a zombie until the process ends. The
        // opener was started all the same.
    }
    return true;
}
}
