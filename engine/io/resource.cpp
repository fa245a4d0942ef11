#include "engine/io/resource.h"

#include <pugixml.hpp>

#include "engine/io/file_system.h"
#include "engine/io/resource_media.h"

ZS_RESOURCE_MEDIA g_resourceMedia;

ZCResource* ZCResource::create (const char* name)
{
    ZCResource* entry = new ZCResource;
    if (name)
        entry->name = name;
    return entry;
}

bool ZCResource::unload ()
{
    if (refCount > 0)
        return false;
    if (!loaded)
        return true;
    switch (type)
    {
    case RESOURCE_TEXTURE:
        // Without a renderer its records are gone with it.
        if (g_resourceMedia.releaseTexture)
            g_resourceMedia.releaseTexture (static_cast<ZS_TEXTURE*> (handle));
        break;
    case RESOURCE_SOUND:
    {
        // The sound decodes these bytes on the sound thread until it is
        // removed, so they are freed only after it is gone.
        // Only a sound device makes sound entries, so its entry is filled.
        handle = g_resourceMedia.destroySound (static_cast<ZCSound*> (handle));
        type = RESOURCE_BYTES;
        ZCFileSystem::instance ()->freeResource (*this);
        break;
    }
    case RESOURCE_XML:
        delete static_cast<pugi::xml_document*> (handle);
        break;
    case RESOURCE_BYTES:
    case RESOURCE_DATA:
        ZCFileSystem::instance ()->freeResource (*this);
        break;
    default:
        break;
    }
    clear ();
    refCount = 0;
    return true;
}

bool ZCResource::markReleaseWhenUnused ()
{
    releaseWhenUnused = true;
    return !loaded;
}

bool ZCResource::releaseRef ()
{
    // An extra release must not let a later acquire end at 0 references
    // while its holder still uses the data.
    if (refCount < 1)
        return false;
    --refCount;
    return refCount < 1;
}

void ZCResource::clear ()
{
    handle = nullptr;
    size = 0;
    type = RESOURCE_NONE;
    loaded = false;
}
