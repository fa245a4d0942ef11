// A system thread that its starter can ask to stop and that can read that
// request itself.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace os
{
class Thread
{
public:
    Thread () = default;
    // A thread still attached is detached, never ended.
    ~Thread ();
    Thread (const Thread&) = delete;
    Thread& operator= (const Thread&) = delete;

    // Runs body on a new thread; false (with the reason on stderr) when the
    // system cannot start one. Only once per object. An exception escaping
    // body ends the thread, with its what() on stderr.
    bool start (std::function<void ()> body);
    // Sets the stop flag; the body decides when to honour it.
    void requestStop ();
    bool stopRequested () const;
    // True once body has returned (or was never started).
    bool finished () const;
    // True when called from this thread.
    bool isCurrent () const;
    // Waits for the end; nothing when detached, never started or current.
    void join ();
    // Lets the thread run on alone; its stop flag stays valid for it.
    void detach ();

    // For a body: has the Thread that runs me been asked to stop? False on
    // threads not started by a Thread.
    static bool currentStopRequested ();

private:
    struct State
    {
        std::atomic<bool> stop {false};
        std::atomic<bool> finished {false};
    };
    std::shared_ptr<State> state;
    std::thread thread;
};
}
