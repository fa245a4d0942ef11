// Any bytes as an Ogg Vorbis sound, decoded from memory through the sound's
// decoder callbacks on OpenAL-soft's silent null device (ALSOFT_DRIVERS is
// set to null unless the caller chose a driver): opened decoded whole, and
// opened streamed, played (which decodes its first two buffers), updated,
// stopped (which seeks back to the start) and played again. A damaged
// stream must be refused or decode to whatever it holds, without reading
// outside the bytes or decoding without bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/media/sound.h"
#include "engine/media/sound_device.h"

namespace
{
ZCSoundDevice* g_device = nullptr;

void closeDevice ()
{
    delete g_device;
    g_device = nullptr;
}
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    setenv ("ALSOFT_DRIVERS", "null", 0);
    g_device = new ZCSoundDevice;
    if (g_device->open () != 1)
        std::abort ();
    std::atexit (closeDevice);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    for (bool whole : {true, false})
    {
        ZCSound* sound = g_device->createSound (data, unsigned (size), 1, whole);
        if (!sound)
            continue;
        sound->play ();
        sound->update ();
        sound->stop ();
        sound->play ();
        sound->update ();
        if (ZCSoundDevice::removeSound (sound) != 1)
            std::abort ();
    }
    return 0;
}
