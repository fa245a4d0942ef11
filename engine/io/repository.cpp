/*
 * Mounting only lists names as unloaded entries; the first acquire of an entry reads its bytes
 * through ZCFileSystem, converts them to the wanted type and counts a reference. Releasing lowers
 * the count, and the data go in a later collectGarbage. An entry keeps the type of its first load
 * until it is unloaded, so a request for another type gets null or the default texture. lastEntry
 * is a plain pointer, so unmounting and collecting clear it through forget before they delete its
 * entry. The private loads and collectMain rely on their caller's lock, which is recursive because
 * locked methods call each other.
 */
#include "engine/io/repository.h"

#include <deque>
#include <filesystem>

#include <pugixml.hpp>

#include "engine/data/callback.h"
#include "engine/data/strings.h"
#include "engine/io/file_system.h"
#include "engine/io/resource_media.h"
#include "engine/shell/error_text.h"
#include "engine/shell/framework_state.h"

namespace
{
using Lock = std::lock_guard<std::recursive_mutex>;

// The renderer's default texture; the renderer's own stand-in record while it
// has none; null without a renderer.
ZS_TEXTURE* defaultTexture ()
{
    return g_resourceMedia.defaultTexture ? g_resourceMedia.defaultTexture () : nullptr;
}

bool hasRenderer ()
{
    return g_resourceMedia.hasRenderer && g_resourceMedia.hasRenderer ();
}

// The regular files directly in folder, byte-wise sorted.
void listFiles (const std::string& folder, std::deque<std::string>& names)
{
    std::deque<std::string> listed;
    ZCFileSystem::instance ()->listFolder (folder.c_str (), listed, 0, "*");
    for (std::string& name : listed)
    {
        std::error_code error;
        // Mode 0 also lists pipes, devices and dangling links, which are left out here; with error
        // passed, a failed check counts as not regular instead of throwing.
        if (std::filesystem::is_regular_file (folder + "/" + name, error))
            names.push_back (std::move (name));
    }
}

// Frees the bytes just read for a conversion, leaving the entry unloaded.
void dropBytes (ZCResource* entry)
{
    // freeResource acts by the record's type, so this comes before clear and before the entry is
    // given its converted type.
    ZCFileSystem::instance ()->freeResource (*entry);
    entry->clear ();
}

// Whatever an entry still holds when the repository itself goes; textures
// belong to the renderer, which may be gone already.
void discard (ZCResource* entry)
{
    if (!entry->loaded || entry->type == RESOURCE_TEXTURE)
        return;
    // Outstanding references no longer count: unload frees only data that nobody holds.
    entry->refCount = 0;
    entry->unload ();
}
}

// --- ZCResourceGroup ---

ZCResourceGroup::~ZCResourceGroup ()
{
    deleteAll ();
}

ZCResource* ZCResourceGroup::find (const char* entryName)
{
    if (!entryName)
        return nullptr;
    auto found = entries.find (entryName);
    return found != entries.end () ? found->second : nullptr;
}

ZCResource* ZCResourceGroup::findByHandle (void* handle)
{
    if (!handle)
        return nullptr;
    for (auto& [name, entry] : entries)
        if (entry->handle == handle)
            return entry;
    return nullptr;
}

bool ZCResourceGroup::add (ZCResource* entry)
{
    // Replacing would lose the data (and references) of the entry there.
    return entries.emplace (entry->name, entry).second;
}

uint32_t ZCResourceGroup::unloadUnused ()
{
    uint32_t count = 0;
    for (auto& [name, entry] : entries)
        if (entry->unload ())
            ++count;
    return count;
}

bool ZCResourceGroup::requestUnload ()
{
    unloadPending = true;
    for (auto& [name, entry] : entries)
        if (!entry->markReleaseWhenUnused ())
            return false;
    deleteAll ();
    return true;
}

void ZCResourceGroup::deleteAll ()
{
    // The map owns its entries through plain pointers, so each is deleted by hand; it is emptied
    // afterwards because the destructor runs this again after a successful requestUnload.
    for (auto& [name, entry] : entries)
    {
        discard (entry);
        delete entry;
    }
    entries.clear ();
}

// --- ZCResourceRepository: mounting ---

ZCResourceRepository::~ZCResourceRepository ()
{
    // No lock is taken, so no other thread may be using the repository by now.
    for (ZCResourceGroup* group : groups)
        delete group;
    for (auto& [name, entry] : entries)
    {
        discard (entry);
        delete entry;
    }
}

int ZCResourceRepository::load (const char* name)
{
    if (!name)
        return -1;
    return *name ? loadGroup (name) : loadMain ();
}

bool ZCResourceRepository::unload (const char* name)
{
    if (!name)
        return true;
    return *name ? unloadGroup (name) : unloadMain ();
}

int ZCResourceRepository::loadMain ()
{
    Lock lock (mutex);
    std::deque<std::string> names;
    listFiles (ZCFileSystem::instance ()->getResourcesDir (), names);
    if (names.empty ())
        return 0;
    // findEntryByName searches the groups too, so a file whose name a mounted group holds gets no
    // entry here. On a second call only files not yet listed are added, and loaded entries stay as
    // they are.
    for (auto name = names.rbegin (); name != names.rend (); ++name)
        if (!findEntryByName (name->c_str ()))
            entries.emplace (*name, ZCResource::create (name->c_str ()));
    if (entries.empty ())
        ZEK::setErrorText ("Main repository is empty");
    else if (g_onError)
        ZCCallback::call (g_onError, 0);
    return 1;
}

int ZCResourceRepository::loadGroup (const char* name)
{
    Lock lock (mutex);
    ZCFileSystem* fileSystem = ZCFileSystem::instance ();
    std::string source = std::string (fileSystem->getResourcesDir ()) + name;
    std::deque<std::string> names;
    switch (fileSystem->getPathKind (source.c_str ()))
    {
    case 1:
        fileSystem->listZip (source.c_str (), names);
        break;
    case 2:
        listFiles (source, names);
        break;
    default:
        return -1;
    }
    // A file that is no zip archive ends here as well, since listZip adds nothing for it.
    if (names.empty ())
        return -1;

    ZCResourceGroup* group = findGroup (name);
    // Mounted is judged by the number of names alone: a group of 5 entries gives -110 when its
    // source lists 5, but when it lists 6 the loop below runs again and adds what is missing.
    if (group && group->entries.size () == names.size ())
        return -110;
    if (!group)
    {
        group = new ZCResourceGroup;
        group->name = name;
        group->password = archivePassword;
        groups.push_back (group);
    }
    for (auto entryName = names.rbegin (); entryName != names.rend (); ++entryName)
    {
        ZCResource* entry = ZCResource::create (entryName->c_str ());
        // loadResource looks in the group that path names; with an empty path it would look in the
        // resources folder itself.
        entry->path = name;
        // Taken at this moment, so archivePassword must be set before the group is loaded.
        entry->password = archivePassword;
        // add refuses a name that the archive holds twice or an earlier load stored; the new entry
        // is then still owned here.
        if (!group->add (entry))
            delete entry;
    }
    return 1;
}

bool ZCResourceRepository::unloadMain ()
{
    Lock lock (mutex);
    for (auto it = entries.begin (); it != entries.end ();)
    {
        ZCResource* entry = it->second;
        // True means the entry holds no loaded data and can go now. One with data stays, marked,
        // until collectMain has unloaded it.
        if (entry->markReleaseWhenUnused ())
        {
            forget (entry);
            delete entry;
            it = entries.erase (it);
        }
        else
            ++it;
    }
    return entries.empty ();
}

bool ZCResourceRepository::unloadGroup (const char* name)
{
    Lock lock (mutex);
    for (auto it = groups.begin (); it != groups.end (); ++it)
    {
        ZCResourceGroup* group = *it;
        if (group->name != name)
            continue;
        // forget walks the group's entries, so it comes before requestUnload, which may delete
        // them.
        forget (group);
        if (group->requestUnload ())
        {
            delete group;
            groups.erase (it);
        }
        break;
    }
    // Also true when no group has that name.
    return true;
}

// --- lookup ---

ZCResource* ZCResourceRepository::findEntry (const char* name)
{
    if (!name)
        return nullptr;
    Lock lock (mutex);
    std::deque<std::string> pieces = ZEK::splitString (name, ' ', true);
    if (pieces.size () == 1)
        return findEntryByName (pieces[0].c_str ());
    if (pieces.size () != 2)
        return nullptr;
    // For "gfx hero.tga" a mounted group gfx decides alone: if it lacks hero.tga the result is
    // null. Without such a group the whole text, blank included, is tried as one entry name, which
    // finds a file whose own name has a blank.
    if (ZCResourceGroup* group = findGroup (pieces[0].c_str ()))
        return lastEntry = group->find (pieces[1].c_str ());
    return findEntryByName (name);
}

ZCResource* ZCResourceRepository::findEntryByName (const char* key)
{
    if (!key)
        return nullptr;
    Lock lock (mutex);
    auto found = entries.find (key);
    if (found != entries.end ())
        return lastEntry = found->second;
    for (ZCResourceGroup* group : groups)
        if (ZCResource* entry = group->find (key))
            return lastEntry = entry;
    return lastEntry = nullptr;
}

ZCResource* ZCResourceRepository::findEntryByHandle (void* handle)
{
    if (!handle)
        return nullptr;
    Lock lock (mutex);
    for (auto& [name, entry] : entries)
        if (entry->handle == handle)
            return lastEntry = entry;
    for (ZCResourceGroup* group : groups)
        if (ZCResource* entry = group->findByHandle (handle))
            return lastEntry = entry;
    return lastEntry = nullptr;
}

ZCResourceGroup* ZCResourceRepository::findGroup (const char* name)
{
    if (!name)
        return nullptr;
    Lock lock (mutex);
    for (ZCResourceGroup* group : groups)
        if (group->name == name)
            return group;
    return nullptr;
}

// --- typed loads ---

void* ZCResourceRepository::loadData (ZCResource* entry)
{
    if (!entry)
        return nullptr;
    if (entry->loaded)
        return entry->type == RESOURCE_DATA ? entry->handle : nullptr;
    // A read that reports success without bytes is a failed read too.
    if (ZCFileSystem::instance ()->loadResource (*entry) != 1 || !entry->handle)
    {
        entry->clear ();
        ZEK::setErrorText ("Cant load res ");
        return nullptr;
    }
    entry->type = RESOURCE_DATA;
    entry->loaded = true;
    return entry->handle;
}

ZS_TEXTURE* ZCResourceRepository::loadTexture (ZCResource* entry)
{
    if (!entry)
        return defaultTexture ();
    if (entry->loaded)
        return entry->type == RESOURCE_TEXTURE ? static_cast<ZS_TEXTURE*> (entry->handle) : defaultTexture ();
    // The renderer is asked first, so that without one no file is read and decodeTexture is not
    // called.
    if (!hasRenderer () || ZCFileSystem::instance ()->loadResource (*entry) != 1 || !entry->handle)
    {
        entry->clear ();
        return defaultTexture ();
    }
    // dropBytes clears the entry, so the file's byte count is kept aside and stored again below.
    uint32_t size = entry->size;
    ZS_TEXTURE* texture = g_resourceMedia.decodeTexture (entry->handle, size);
    dropBytes (entry);
    // A picture the renderer cannot decode leaves the entry unloaded: as a
    // loaded default texture it would hold a reference nobody can release.
    if (!texture)
        return defaultTexture ();
    entry->handle = texture;
    entry->size = size;
    entry->type = RESOURCE_TEXTURE;
    entry->loaded = true;
    return texture;
}

ZCSound* ZCResourceRepository::loadSound (ZCResource* entry, int bufferCount, bool decodeWhole)
{
    if (!entry)
        return nullptr;
    // bufferCount and decodeWhole count only for the load that creates the sound; later callers
    // share it as it is.
    if (entry->loaded)
        return entry->type == RESOURCE_SOUND ? static_cast<ZCSound*> (entry->handle) : nullptr;
    if (!g_resourceMedia.hasSoundDevice || !g_resourceMedia.hasSoundDevice () || ZCFileSystem::instance ()->loadResource (*entry) != 1 || !entry->handle)
    {
        entry->clear ();
        return nullptr;
    }
    ZCSound* sound = g_resourceMedia.createSound (entry->handle, entry->size, bufferCount, decodeWhole);
    if (!sound)
    {
        dropBytes (entry);
        return nullptr;
    }
    // The sound keeps the bytes; unload frees them after removing it.
    entry->handle = sound;
    entry->type = RESOURCE_SOUND;
    entry->loaded = true;
    return sound;
}

pugi::xml_document* ZCResourceRepository::loadXml (ZCResource* entry)
{
    if (!entry)
        return nullptr;
    if (entry->loaded)
        return entry->type == RESOURCE_XML ? static_cast<pugi::xml_document*> (entry->handle) : nullptr;
    if (ZCFileSystem::instance ()->loadResource (*entry) != 1 || !entry->handle)
    {
        entry->clear ();
        return nullptr;
    }
    auto* document = new pugi::xml_document;
    // load_buffer parses a copy of its own, so the bytes can be freed before the document is used.
    pugi::xml_parse_result parsed = document->load_buffer (entry->handle, entry->size);
    uint32_t size = entry->size;
    dropBytes (entry);
    // Any parse error, also a buffer without a document element, gives up the whole document, even
    // the part already read.
    if (!parsed)
    {
        delete document;
        return nullptr;
    }
    entry->handle = document;
    entry->size = size;
    entry->type = RESOURCE_XML;
    entry->loaded = true;
    entry->refCount = 0;
    return document;
}

// --- acquire and release ---

void* ZCResourceRepository::acquireData (const char* name, unsigned* size)
{
    Lock lock (mutex);
    // Set before anything can fail, so a null result comes with size 0. An empty file differs: it
    // yields a pointer to its zero byte, also with size 0.
    if (size)
        *size = 0;
    ZCResource* entry = findEntry (name);
    void* data = loadData (entry);
    if (!data)
        return nullptr;
    ++entry->refCount;
    if (size)
        *size = entry->size;
    return data;
}

ZS_TEXTURE* ZCResourceRepository::acquireTexture (const char* name)
{
    Lock lock (mutex);
    ZCResource* entry = findEntry (name);
    ZS_TEXTURE* texture = loadTexture (entry);
    // Here texture is the default one, for a missing or unreadable entry or one loaded as another
    // type. Counting it would add a reference that releaseTexture, which ignores the default
    // texture, could not take back.
    if (!entry || !entry->loaded || entry->type != RESOURCE_TEXTURE)
        return texture;
    ++entry->refCount;
    return texture;
}

ZCSound* ZCResourceRepository::acquireSound (const char* name, int bufferCount, bool decodeWhole)
{
    Lock lock (mutex);
    ZCResource* entry = findEntry (name);
    ZCSound* sound = loadSound (entry, bufferCount, decodeWhole);
    if (sound)
        ++entry->refCount;
    return sound;
}

pugi::xml_document* ZCResourceRepository::acquireXml (const char* name)
{
    Lock lock (mutex);
    ZCResource* entry = findEntry (name);
    pugi::xml_document* document = loadXml (entry);
    if (document)
        ++entry->refCount;
    return document;
}

bool ZCResourceRepository::releaseEntry (ZCResource* entry)
{
    // releaseRef is true only when the last reference went, so releaseCount does not grow while
    // others still hold the entry.
    if (!entry || !entry->releaseRef ())
        return false;
    ++releaseCount;
    return true;
}

bool ZCResourceRepository::releaseByName (const char* name)
{
    Lock lock (mutex);
    releaseEntry (findEntry (name));
    return false;
}

bool ZCResourceRepository::releaseTexture (ZS_TEXTURE* texture)
{
    if (!texture)
        return false;
    Lock lock (mutex);
    if (g_resourceMedia.isDefaultTexture && g_resourceMedia.isDefaultTexture (texture))
        return false;
    return releaseEntry (findEntryByHandle (texture));
}

bool ZCResourceRepository::release (void* handle)
{
    Lock lock (mutex);
    return releaseEntry (findEntryByHandle (handle));
}

// --- collection ---

uint32_t ZCResourceRepository::collectGarbage ()
{
    Lock lock (mutex);
    uint32_t count = 0;
    for (auto it = groups.begin (); it != groups.end ();)
    {
        ZCResourceGroup* group = *it;
        // Unloaded entries stay listed in the group, so a later acquire reads them from disk
        // again.
        count += group->unloadUnused ();
        if (group->unloadPending && group->entries.empty ())
        {
            forget (group);
            delete group;
            it = groups.erase (it);
        }
        else
            ++it;
    }
    return count + collectMain ();
}

uint32_t ZCResourceRepository::collectMain ()
{
    uint32_t count = 0;
    for (auto it = entries.begin (); it != entries.end ();)
    {
        ZCResource* entry = it->second;
        if (entry->unload ())
        {
            ++count;
            // Marked by an unloadMain that found the data in use: the entry goes as soon as they
            // are freed, while unmarked entries stay for the next acquire.
            if (entry->releaseWhenUnused)
            {
                forget (entry);
                delete entry;
                it = entries.erase (it);
                // erase already returned the next entry; advancing as well would skip it.
                continue;
            }
        }
        ++it;
    }
    return count;
}

void ZCResourceRepository::forget (const ZCResource* entry)
{
    if (lastEntry == entry)
        lastEntry = nullptr;
}

void ZCResourceRepository::forget (const ZCResourceGroup* group)
{
    for (auto& [name, entry] : group->entries)
        forget (entry);
}
