#include "engine/core/loader.h"

#include <cstdio>
#include <exception>

#include "engine/shell/thread.h"

namespace ZEK
{
ZC_LOADER::ZC_LOADER (ThreadFunction fn) : threadFunction (fn) {}

ZC_LOADER::~ZC_LOADER ()
{
    if (thread == nullptr)
        return;
    // A thread left running would read this loader after it is gone, and a
    // system thread still attached at exit ends the process. kill waits for
    // the function to return (the game has already waited for it, so this
    // returns at once) and drops the record.
    if (!thread->kill ())
        thread->unregister ();
    thread = nullptr;
}

void ZC_LOADER::start ()
{
    if (thread != nullptr)
        return;
    thread = ZCThread::start (&ZC_LOADER::threadMain, this);
}

bool ZC_LOADER::isDone ()
{
    return progress >= 100;
}

uint32_t ZC_LOADER::getExitCode () const
{
    return thread != nullptr ? thread->getExitCode () : 0;
}

int ZC_LOADER::threadMain (void* argument)
{
    ZC_LOADER* loader = static_cast<ZC_LOADER*> (argument);
    // The loading function reads property lists, which throw on damaged
    // data. An escaping exception must end the load as failed, not the
    // process, and the screen must see it done to leave.
    try
    {
        return loader->threadFunction (loader);
    }
    catch (const std::exception& error)
    {
        std::fprintf (stderr, "loading failed: %s\n", error.what ());
    }
    catch (...)
    {
        std::fprintf (stderr, "loading failed: unknown exception\n");
    }
    loader->progress = 100;
    return ZCThread::failedExitCode;
}
}
