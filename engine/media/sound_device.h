// The engine's one audio output: an OpenAL device, its context and listener,
// and the list of every sound that exists.
#pragma once

#include <mutex>
#include <vector>

class ZCSound;

// The process-wide sound lock: it guards the list of sounds and every call
// that touches one, from the main thread, the sound thread and the loader.
// Usable before main (a function-local static).
std::recursive_mutex& soundLock ();

// Holds the sound lock for a scope, trying first and then waiting.
class ZCSoundLockGuard
{
public:
    ZCSoundLockGuard ();
    ~ZCSoundLockGuard ();
    ZCSoundLockGuard (const ZCSoundLockGuard&) = delete;
    ZCSoundLockGuard& operator= (const ZCSoundLockGuard&) = delete;
};

class ZCSoundDevice
{
public:
    static ZCSoundDevice* s_instance; // the last one constructed; cleared by its destructor

    ZCSoundDevice ();
    ~ZCSoundDevice ();
    ZCSoundDevice (const ZCSoundDevice&) = delete;
    ZCSoundDevice& operator= (const ZCSoundDevice&) = delete;

    // Opens the default device, makes a context current and sets the
    // listener: 1, or -1 when no device opens.
    int open ();
    // Releases the context and the device; the sounds stay listed.
    void close ();
    // A sound opened on the bytes (which must outlive it) and listed, or null.
    ZCSound* createSound (const void* oggData, unsigned size, int bufferCount, bool decodeWhole);
    // Destroys a listed sound of the instance: 1, or -1 when it is not listed.
    static int removeSound (ZCSound* sound);
    // Updates every sound under the sound lock (called by the sound thread).
    void update ();

    bool isOpen () const { return device != nullptr; }
    size_t soundCount ();

    void* device = nullptr;  // ALCdevice*
    void* context = nullptr; // ALCcontext*
    float listenerPosition[3] {1.0f, 1.0f, 1.0f};
    float listenerVelocity[3] {0.0f, 0.0f, 0.0f};
    float listenerOrientation[6] {1.0f, 1.0f, 2.0f, 0.0f, 0.0f, 0.0f}; // forward, then up
    int lastContextError = 0;
    std::vector<ZCSound*> sounds;
};
