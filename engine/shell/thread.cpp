/*
 * Starts engine threads and tracks a heap record for each. start lists the record before the
 * thread runs, the body reports its result through the shared block, and kill or unregister ends
 * the record's life. After unregister, or a kill that returned true, the caller's pointer is
 * dangling. The lock guards the list alone, not the fields of a record.
 */
#include "engine/shell/thread.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <mutex>
#include <vector>

namespace
{
std::mutex g_listLock;
std::vector<ZCThread*> g_threads;
std::atomic<uint32_t> g_nextId {1};
}

ZCThread* ZCThread::start (Function fn, void* argument)
{
    ZCThread* record = new ZCThread;
    record->threadId = g_nextId.fetch_add (1);
    record->function = fn;
    record->argument = argument;
    {
        std::lock_guard<std::mutex> lock (g_listLock);
        g_threads.push_back (record);
    }

    std::shared_ptr<Shared> shared = record->shared;
    const bool started = record->thread.start ([shared, fn, argument] () {
        // Stays in force when fn throws; as u32, -112 reads 4294967184. A null fn gives 0.
        int result = failedExitCode;
        try
        {
            result = fn ? fn (argument) : 0;
        }
        catch (const std::exception& error)
        {
            std::fprintf (stderr, "thread ended by an exception: %s\n", error.what ());
        }
        catch (...)
        {
            std::fprintf (stderr, "thread ended by an unknown exception\n");
        }
        shared->exitCode.store (static_cast<uint32_t> (result));
    });
    if (!started)
        shared->exitCode.store (0xFFFFFFFFu);
    return record;
}

uint32_t ZCThread::getExitCode () const
{
    return shared->exitCode.load ();
}

bool ZCThread::kill ()
{
    // A thread that joined itself would wait for its own end.
    if (thread.isCurrent ())
        return false;
    thread.requestStop ();
    thread.join ();
    shared->exitCode.store (static_cast<uint32_t> (killedExitCode));
    removeFromList ();
    delete this;
    return true;
}

void ZCThread::unregister ()
{
    if (thread.finished ())
        thread.join ();
    else
        thread.detach ();
    // Unlisting under the lock before the delete keeps runningCount from reading a freed record.
    removeFromList ();
    delete this;
}

bool ZCThread::stopRequested () const
{
    return thread.stopRequested ();
}

bool ZCThread::currentStopRequested ()
{
    return os::Thread::currentStopRequested ();
}

int ZCThread::runningCount ()
{
    std::lock_guard<std::mutex> lock (g_listLock);
    return static_cast<int> (std::count_if (g_threads.begin (), g_threads.end (),
                                            [] (const ZCThread* t) { return !t->thread.finished (); }));
}

void ZCThread::removeFromList ()
{
    // Takes g_listLock itself, so a caller must not hold it: the mutex is not recursive.
    std::lock_guard<std::mutex> lock (g_listLock);
    g_threads.erase (std::remove (g_threads.begin (), g_threads.end (), this), g_threads.end ());
}
