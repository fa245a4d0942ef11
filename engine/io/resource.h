// One resource of the repository: a file of the resources folder or of a
// group (a folder or a zip archive under it), and the data it holds now.
#pragma once

#include <cstdint>
#include <string>

// What a resource's handle points to.
enum RESOURCE_TYPE : int
{
    RESOURCE_NONE = 0,     // nothing loaded
    RESOURCE_BYTES = 1,    // bytes read, not yet converted
    RESOURCE_TEXTURE = 2,  // a ZS_TEXTURE pointer
    RESOURCE_SOUND = 3,    // a ZCSound pointer
    RESOURCE_XML = 4,      // a pugixml document
    RESOURCE_DATA = 5      // the bytes, kept as they are
};

struct ZCResource
{
    std::string name;      // file or entry name; the lookup key
    std::string path;      // group name; empty in the main repository
    std::string password;  // archive password for the entry; may be empty
    // Bytes of data read (not counting the zero byte the file layer puts after them).
    uint32_t size = 0;
    // The data in their current form. Bytes (types 1 and 5) come from
    // ZCFileSystem::loadResource (std::malloc) and go back through freeResource.
    void* handle = nullptr;
    int32_t refCount = 0;
    RESOURCE_TYPE type = RESOURCE_NONE;
    bool loaded = false;
    bool releaseWhenUnused = false; // delete the entry itself once its data are freed

    // A new entry of that name, every other field empty or zero.
    static ZCResource* create (const char* name);
    // Frees the data when nobody holds them: false while referenced; true
    // when they are gone (or were never loaded), the entry back to type 0.
    bool unload ();
    // Sets releaseWhenUnused; true when no data are loaded.
    bool markReleaseWhenUnused ();
    // Drops one reference (never below 0); true when this release left none.
    bool releaseRef ();
    // Back to nothing loaded: handle null, size 0, type 0 (the data must be freed).
    void clear ();
};
