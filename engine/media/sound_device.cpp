/*
 * Owns the OpenAL device and context and keeps the list through which the sound thread reaches the
 * sounds. The resource repository gets at it through function pointers that the constructor
 * installs, and these look up the live instance when called. The device has to be opened before
 * sounds are created, because a sound remembers the context that is current when it is opened.
 */
#include "engine/media/sound_device.h"

#include <algorithm>

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/io/resource_media.h"
#include "engine/media/sound.h"

// Recursive because locked calls nest: removeSound holds it while the sound's destroy and stop
// take it again.
std::recursive_mutex& soundLock ()
{
    static std::recursive_mutex lock;
    return lock;
}

ZCSoundLockGuard::ZCSoundLockGuard ()
{
    if (!soundLock ().try_lock ())
        soundLock ().lock ();
}

ZCSoundLockGuard::~ZCSoundLockGuard ()
{
    soundLock ().unlock ();
}

ZCSoundDevice* ZCSoundDevice::s_instance = nullptr;

namespace
{
// The repository's view of the live device (engine/io/resource_media.h).
bool deviceLive ()
{
    return ZCSoundDevice::s_instance != nullptr;
}

ZCSound* repositoryCreateSound (void* bytes, uint32_t size, int bufferCount, bool decodeWhole)
{
    ZCSoundDevice* device = ZCSoundDevice::s_instance;
    return device ? device->createSound (bytes, size, bufferCount, decodeWhole) : nullptr;
}

void* repositoryDestroySound (ZCSound* sound)
{
    // The bytes are fetched first, since either way below deletes the sound.
    void* bytes = const_cast<void*> (sound->getData ());
    if (ZCSoundDevice::removeSound (sound) != 1)
        sound->destroy (); // the device (and its list) went first
    return bytes;
}
}

ZCSoundDevice::ZCSoundDevice ()
{
    s_instance = this;
    g_resourceMedia.hasSoundDevice = &deviceLive;
    g_resourceMedia.createSound = &repositoryCreateSound;
    g_resourceMedia.destroySound = &repositoryDestroySound;
}

ZCSoundDevice::~ZCSoundDevice ()
{
    close ();
    // A device constructed later has taken over s_instance and keeps it.
    if (s_instance == this)
        s_instance = nullptr;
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
    ZCSoundLockGuard lock;
    device = dev;
    context = ctx;
    alListenerfv (AL_POSITION, listenerPosition);
    alListenerfv (AL_VELOCITY, listenerVelocity);
    alListenerfv (AL_ORIENTATION, listenerOrientation);
    lastContextError = alcGetError (dev);
    return 1;
}

void ZCSoundDevice::close ()
{
    ZCSoundLockGuard lock;
    if (context)
    {
        // The order matters: a context must not be current when it is destroyed, and a device
        // closes only after its contexts are gone.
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

ZCSound* ZCSoundDevice::createSound (const void* oggData, unsigned size, int bufferCount, bool decodeWhole)
{
    ZCSound* sound = new ZCSound;
    // The sound is listed only after it has opened, so update cannot meet a half-opened one.
    if (sound->open (oggData, size, bufferCount, decodeWhole) != 1)
    {
        sound->destroy ();
        return nullptr;
    }
    ZCSoundLockGuard lock;
    sounds.push_back (sound);
    return sound;
}

int ZCSoundDevice::removeSound (ZCSound* sound)
{
    ZCSoundLockGuard lock;
    if (!s_instance || !sound)
        return -1;
    std::vector<ZCSound*>& list = s_instance->sounds;
    auto found = std::find (list.begin (), list.end (), sound);
    if (found == list.end ())
        return -1;
    // Unlisting and destroying under one lock keeps update from reaching a deleted sound.
    list.erase (found);
    sound->destroy ();
    return 1;
}

void ZCSoundDevice::update ()
{
    // The list is read under the lock: the loader adds to it meanwhile.
    ZCSoundLockGuard lock;
    if (!device)
        return;
    for (ZCSound* sound : sounds)
        sound->update ();
}

size_t ZCSoundDevice::soundCount ()
{
    ZCSoundLockGuard lock;
    return sounds.size ();
}
