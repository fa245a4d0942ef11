// The reference-counted resource repository: every resource file the program
// can load, in the resources folder itself (the main repository) or in named
// groups (a folder or a zip archive under it), loaded on first demand as raw
// bytes, a texture, a sound or an XML document, and freed by garbage
// collection once nobody holds it.
//
// A resource is named "entry" or "group entry" (one blank between).
//
// Every public operation holds the repository's own lock (the loader thread
// acquires while the main thread draws); typed loads then take the renderer's
// texture lock or the sound lock, never the other way round.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/io/resource.h"

struct ZS_TEXTURE;
class ZCSound;
namespace pugi
{
class xml_document;
}

// A mounted folder or archive and its entries.
struct ZCResourceGroup
{
    std::string name;                            // as passed to load
    std::string password;                        // the repository's archive password when made
    std::map<std::string, ZCResource*> entries;  // owned
    bool unloadPending = false;                  // delete the group once its data are freed

    ~ZCResourceGroup ();

    ZCResource* find (const char* entryName);
    ZCResource* findByHandle (void* handle);
    // Stores (and takes) entry under its name: true. False when the name is
    // already there: the entry that holds it stays, entry is not taken.
    bool add (ZCResource* entry);
    // Unloads every entry it can; the number for which unload succeeded.
    uint32_t unloadUnused ();
    // Marks the group and its entries for deletion; true (and every entry
    // deleted) when none holds loaded data.
    bool requestUnload ();
    // Deletes every entry (their data must be unloaded).
    void deleteAll ();
};

class ZCResourceRepository
{
public:
    ZCResourceRepository () = default;
    ~ZCResourceRepository ();
    ZCResourceRepository (const ZCResourceRepository&) = delete;
    ZCResourceRepository& operator= (const ZCResourceRepository&) = delete;

    // "" mounts the main repository, any other name a group: 1, -1 when it
    // is missing or empty (or name is null), -110 when already mounted.
    int load (const char* name);
    // "" unmounts the main repository, any other name a group (null: true).
    bool unload (const char* name);
    int loadMain ();
    int loadGroup (const char* name);
    // True when the main repository is now empty.
    bool unloadMain ();
    bool unloadGroup (const char* name);

    // "entry" or "group entry"; null when no entry has that name.
    ZCResource* findEntry (const char* name);
    // The main repository's entry of that key, else the first group's.
    ZCResource* findEntryByName (const char* key);
    // The entry whose loaded handle is handle, or null.
    ZCResource* findEntryByHandle (void* handle);
    ZCResourceGroup* findGroup (const char* name);

    // Each adds one reference when it returns data. The bytes of a data
    // resource are followed by a zero byte; size (when given) receives their
    // count without it, 0 when nothing is returned.
    void* acquireData (const char* name, unsigned* size = nullptr);
    // Never null: the renderer's default texture (without a reference) when
    // the resource is missing or unreadable.
    ZS_TEXTURE* acquireTexture (const char* name);
    ZCSound* acquireSound (const char* name, int bufferCount, bool decodeWhole);
    pugi::xml_document* acquireXml (const char* name);

    // Drops one reference; always false. Data stay until garbage collection.
    bool releaseByName (const char* name);
    // Drops one reference to a texture; true when none is left. The default
    // texture is never counted.
    bool releaseTexture (ZS_TEXTURE* texture);
    // Drops one reference to a document, sound or raw data; true when none is left.
    bool release (void* handle);

    // Frees every unreferenced resource: the number of entries unloaded.
    uint32_t collectGarbage ();

    std::string archivePassword;                 // given to every entry of a group when listed
    std::map<std::string, ZCResource*> entries;  // the main repository (owned)
    std::vector<ZCResourceGroup*> groups;        // in load order (owned)
    ZCResource* lastEntry = nullptr;             // the last entry a search visited or found
    uint32_t releaseCount = 0;                   // releases that left an entry unreferenced

private:
    uint32_t collectMain ();
    void* loadData (ZCResource* entry);
    ZS_TEXTURE* loadTexture (ZCResource* entry);
    ZCSound* loadSound (ZCResource* entry, int bufferCount, bool decodeWhole);
    pugi::xml_document* loadXml (ZCResource* entry);
    bool releaseEntry (ZCResource* entry);
    // Clears lastEntry when it is entry (or any entry of group), before a deletion.
    void forget (const ZCResource* entry);
    void forget (const ZCResourceGroup* group);

    std::recursive_mutex mutex;
};
