/*
 * Runs a body on a system thread and shares two flags with it through a State that both sides own.
 * Because the running thread keeps its own reference, the Thread object may be detached or
 * destroyed first.
 */
#include "engine/os/thread.h"

#include <cstdio>
#include <exception>
#include <system_error>

namespace os
{
namespace
{
// The stop flag of the Thread running on this system thread, if any. The
// thread holds its own reference, so the flag outlives a detached Thread.
thread_local std::shared_ptr<const std::atomic<bool>> t_stopFlag;
}

Thread::~Thread ()
{
    detach ();
}

bool Thread::start (std::function<void ()> body)
{
    if (state)
        return false;
    state = std::make_shared<State> ();
    // The lambda captures this copy rather than the Thread object, which may be gone before the
    // body ends.
    std::shared_ptr<State> shared = state;
    try
    {
        thread = std::thread ([shared, body = std::move (body)] () {
            // This pointer refers to the stop flag but shares ownership of the whole State.
            t_stopFlag = std::shared_ptr<const std::atomic<bool>> (shared, &shared->stop);
            try
            {
                body ();
            }
            catch (const std::exception& error)
            {
                std::fprintf (stderr, "thread ended by an exception: %s\n", error.what ());
            }
            catch (...)
            {
                std::fprintf (stderr, "thread ended by an exception\n");
            }
            shared->finished.store (true);
            t_stopFlag.reset ();
        });
    }
    catch (const std::system_error& error)
    {
        std::fprintf (stderr, "thread start failed: %s\n", error.what ());
        // No body will run, so finished() must report true; state stays set, and a second start
        // returns false.
        state->finished.store (true);
        return false;
    }
    return true;
}

void Thread::requestStop ()
{
    if (state)
        state->stop.store (true);
}

bool Thread::stopRequested () const
{
    return state && state->stop.load ();
}

bool Thread::finished () const
{
    return !state || state->finished.load ();
}

bool Thread::isCurrent () const
{
    return thread.joinable () && thread.get_id () == std::this_thread::get_id ();
}

void Thread::join ()
{
    // A thread that joined itself would wait for its own end.
    if (thread.joinable () && !isCurrent ())
        thread.join ();
}

void Thread::detach ()
{
    if (thread.joinable ())
        thread.detach ();
}

bool Thread::currentStopRequested ()
{
    return t_stopFlag && t_stopFlag->load ();
}
}
