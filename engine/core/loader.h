// The base of a loading screen: the loading work runs on a thread of its own
// while the main thread keeps drawing. The base owns the thread record, the
// progress value and the loading function; a derived screen draws and
// decides when it may go.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

class ZCThread;

namespace ZEK
{
class ZC_LOADER
{
public:
    // The loading work, run on the loader's thread. Its result becomes the
    // thread's exit code: negative for a failed load. It sets progress
    // itself, 100 when it ends.
    using ThreadFunction = int (*) (ZC_LOADER* loader);

    explicit ZC_LOADER (ThreadFunction fn); // fn is not null
    // Waits for the thread, then drops its record.
    virtual ~ZC_LOADER ();
    ZC_LOADER (const ZC_LOADER&) = delete;
    ZC_LOADER& operator= (const ZC_LOADER&) = delete;

    // Runs the function on a new thread; nothing when already started.
    // An exception escaping the function is written to stderr and ends the
    // load as failed: progress 100, exit code -112.
    virtual void start ();
    // progress >= 100.
    virtual bool isDone ();
    // Called once per frame by the game, update first.
    virtual void draw () = 0;
    virtual void update () = 0;

    void setProgress (int percent) { progress = percent; }
    // 0 before start; then 259 while the thread runs, and the function's
    // result as an unsigned value once it has returned.
    uint32_t getExitCode () const;

    // For the loading screen's own use; nothing in the base takes it.
    std::recursive_mutex lock;
    // Percent; written by the loading thread, read by the main thread.
    std::atomic<int> progress {0};
    ThreadFunction threadFunction;
    ZCThread* thread = nullptr;

private:
    static int threadMain (void* loader);
};
}
