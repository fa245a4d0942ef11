// The reference-counted resource repository. Entries, groups and typed loads
// come with the repository issue; the framework needs findEntryByHandle and
// the two releases its release callback makes.
#pragma once

#include "engine/io/resource.h"

struct ZS_TEXTURE;

class ZCResourceRepository
{
public:
    ZCResourceRepository () = default;
    ~ZCResourceRepository () = default;

    // The entry whose loaded handle is handle, or null.
    ZCResource* findEntryByHandle (void* handle);
    // Drops one reference to a texture; true when it was released.
    bool releaseTexture (ZS_TEXTURE* texture);
    // Drops one reference to a document, sound or raw data; true when released.
    bool release (void* handle);
};
