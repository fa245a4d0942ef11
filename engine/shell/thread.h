// Threads of the engine, each with a record in one global list until it is
// killed or unregistered. Ending a thread is cooperative: kill asks it to
// stop and waits, so a body that runs for long must poll currentStopRequested.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/os/thread.h"

class ZCThread
{
public:
    using Function = int (*) (void*);

    // getExitCode while the thread runs.
    static constexpr uint32_t stillActive = 259;
    // The exit code kill records.
    static constexpr int killedExitCode = -113;
    // The exit code of a thread whose function threw.
    static constexpr int failedExitCode = -112;

    uint32_t threadId = 0;       // unique per start, from 1
    Function function = nullptr;
    void* argument = nullptr;

    // Runs fn (argument) on a new thread (at normal priority) and lists its
    // record. The record's exit code reads 0xFFFFFFFF when no thread could
    // be started.
    static ZCThread* start (Function fn, void* argument);

    // 259 while running, then fn's result (or -112 when it threw) as u32.
    uint32_t getExitCode () const;
    // Asks the thread to stop, waits for it, records -113, then unlists and
    // deletes this record. From the thread itself: false, and nothing happens.
    bool kill ();
    // Unlists and deletes this record: a finished thread is joined, a running
    // one goes on alone.
    void unregister ();
    // Has kill asked this thread to stop?
    bool stopRequested () const;

    // For a thread body: has my ZCThread been asked to stop? False on threads
    // not started by ZCThread.
    static bool currentStopRequested ();
    // Listed threads whose function has not returned yet.
    static int runningCount ();

private:
    ZCThread () = default;
    ~ZCThread () = default;
    void removeFromList ();

    // Shared with the running body so that it outlives an unregistered record.
    struct Shared
    {
        std::atomic<uint32_t> exitCode {stillActive};
    };
    std::shared_ptr<Shared> shared = std::make_shared<Shared> ();
    os::Thread thread;
};
