#include "engine/media/sound_device.h"

#include <AL/al.h>
#include <AL/alc.h>

std::recursive_mutex& soundLock ()
{
    static std::recursive_mutex lock;
    return lock;
}

ZCSoundDevice::~ZCSoundDevice ()
{
    close ();
}

int ZCSoundDevice::open ()
{
    ALCdevice* dev = alcOpenDevice (nullptr);
    if (!dev)
        return -1;
    ALCcontext* ctx = alcCreateContext (dev, nullptr);
    if (!ctx || !alcMakeContextCurrent (ctx))
    {
        if (ctx)
            alcDestroyContext (ctx);
        alcCloseDevice (dev);
        return -1;
    }
    device = dev;
    context = ctx;
    alListenerfv (AL_POSITION, listenerPosition);
    alListenerfv (AL_VELOCITY, listenerVelocity);
    alListenerfv (AL_ORIENTATION, listenerOrientation);
    alcGetError (dev);
    return 1;
}

void ZCSoundDevice::update ()
{
    std::lock_guard<std::recursive_mutex> guard (soundLock ());
    // No sounds exist yet: nothing to advance.
}

void ZCSoundDevice::close ()
{
    std::lock_guard<std::recursive_mutex> guard (soundLock ());
    if (context)
    {
        alcMakeContextCurrent (nullptr);
        alcDestroyContext (static_cast<ALCcontext*> (context));
        context = nullptr;
    }
    if (device)
    {
        alcCloseDevice (static_cast<ALCdevice*> (device));
        device = nullptr;
    }
}
