// The engine's one audio output: an OpenAL device, its context and listener.
// Sounds and their streaming come with the sound issue; the framework needs
// open, update and close.
#pragma once

#include <mutex>

// The process-wide sound lock: it guards the list of sounds and every call
// that touches one, from the main thread and the sound thread. Usable before
// main (a function-local static).
std::recursive_mutex& soundLock ();

class ZCSoundDevice
{
public:
    ZCSoundDevice () = default;
    ~ZCSoundDevice ();

    // Opens the default device, makes a context current and sets the
    // listener: 1, or -1 when no device opens.
    int open ();
    // Updates every sound under the sound lock (called by the sound thread).
    void update ();
    // Releases the context and the device.
    void close ();

    bool isOpen () const { return device != nullptr; }

    float listenerPosition[3] {1.0f, 1.0f, 1.0f};
    float listenerVelocity[3] {0.0f, 0.0f, 0.0f};
    float listenerOrientation[6] {1.0f, 1.0f, 2.0f, 0.0f, 0.0f, 0.0f}; // forward, then up

private:
    void* device = nullptr;  // ALCdevice*
    void* context = nullptr; // ALCcontext*
};
