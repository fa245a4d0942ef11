// The repository turns the bytes it reads into textures and sounds, but the
// renderer and the sound device that make them live in the media layer above
// it. Media fills this table when the first renderer or sound device is made;
// its functions find the live one themselves. An empty entry behaves as
// "no renderer" or "no sound device" does.
#pragma once

#include <cstdint>

struct ZS_TEXTURE;
class ZCSound;

struct ZS_RESOURCE_MEDIA
{
    // Is a renderer live?
    bool (*hasRenderer) () = nullptr;
    // The renderer's default texture (its own stand-in record before init);
    // null without a renderer.
    ZS_TEXTURE* (*defaultTexture) () = nullptr;
    // A texture decoded from the bytes; null without a renderer or for bytes
    // it cannot make a real texture of.
    ZS_TEXTURE* (*decodeTexture) (const void* bytes, uint32_t size) = nullptr;
    // Is texture the renderer's default texture?
    bool (*isDefaultTexture) (const ZS_TEXTURE* texture) = nullptr;
    // Gives a texture back to the renderer; nothing without one.
    void (*releaseTexture) (ZS_TEXTURE* texture) = nullptr;

    // Is a sound device live?
    bool (*hasSoundDevice) () = nullptr;
    // A sound of the live device playing from bytes, which it keeps; null
    // without a device or for bytes it cannot decode.
    ZCSound* (*createSound) (void* bytes, uint32_t size, int bufferCount, bool decodeWhole) = nullptr;
    // Takes the sound off its device (or destroys it alone when the device
    // went first) and returns the bytes it played from, for the caller to free.
    void* (*destroySound) (ZCSound* sound) = nullptr;
};

extern ZS_RESOURCE_MEDIA g_resourceMedia;
