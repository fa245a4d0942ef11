/*
 * Finds resources under one root folder and loads them as heap blocks. A record's path decides the
 * source: a folder is read file by file, while a plain file is opened as a zip archive. Both
 * routes fill the record only on success, and freeResource takes it back to the empty state.
 * Construction fixes the root from the starting directory and then moves the process into it.
 */
#include "engine/io/file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include <sys/stat.h>

#include "engine/data/callback.h"
#include "engine/data/strings.h"
#include "engine/io/packed_file.h"
#include "engine/io/resource_limits.h"
#include "engine/io/zip_archive_cache.h"
#include "engine/io/zip_reader.h"
#include "engine/shell/error_text.h"
#include "engine/shell/framework_state.h"

namespace fs = std::filesystem;

// Built on the first call, which is also when the process changes its current directory; relative
// paths used before and after that call resolve differently.
ZCFileSystem* ZCFileSystem::instance ()
{
    static ZCFileSystem fileSystem;
    return &fileSystem;
}

ZCFileSystem::ZCFileSystem ()
{
    // Must run before current_path moves the process, since both folders derive from the starting
    // directory. It also locks currentDirMutex itself, so it cannot be called while the lock below
    // is held.
    std::string start = getCurrentDir ();
    baseDir = start + "/";
    resourcesDir = start + "/Resources/";

    // g_onError hears of a missing resources folder whether or not it could be made.
    if (getPathKind (resourcesDir.c_str ()) == 0)
    {
        if (!makeDirs (resourcesDir.c_str ()))
            ZEK::setErrorText ("Cant create \"Resources\"directory");
        else if (g_onError)
            ZCCallback::call (g_onError, 0);
    }

    std::error_code error;
    fs::current_path (resourcesDir, error);
    std::lock_guard<std::mutex> lock (currentDirMutex);
    if (!error)
        currentDir = resourcesDir;
}

// The pointer stays good until the same thread calls again; keep a copy for longer use. The text
// is empty when the system cannot tell the directory.
const char* ZCFileSystem::getCurrentDir ()
{
    std::error_code error;
    fs::path path = fs::current_path (error);
    // The shared cache is written under a lock; each thread keeps its own copy
    // so that the returned text cannot change under its reader.
    thread_local std::string copy;
    copy = error ? std::string () : path.string ();
    std::lock_guard<std::mutex> lock (currentDirMutex);
    currentDir = copy;
    return copy.c_str ();
}

// Worked out once, so later changes to the environment have no effect. Null when neither variable
// helps. The folder is only named, not created.
const char* ZCFileSystem::getAppDataDir ()
{
    static std::once_flag once;
    static std::string folder;
    static bool found = false;
    std::call_once (once, [] {
        const char* dataHome = std::getenv ("XDG_DATA_HOME");
        // A relative XDG_DATA_HOME is ignored and HOME is tried instead.
        if (dataHome && dataHome[0] == '/')
        {
            folder = dataHome;
            found = true;
            return;
        }
        const char* home = std::getenv ("HOME");
        if (home && home[0])
        {
            folder = std::string (home) + "/.local/share";
            found = true;
        }
    });
    return found ? folder.c_str () : nullptr;
}

bool ZCFileSystem::makeDirs (const char* path)
{
    if (!path)
        return false;
    if (getPathKind (path) != 0)
        return true;
    std::string prefix;
    // mkdir makes one level at a time, so parents come before children and existing levels are
    // skipped. Folders made before a failure are left in place.
    for (const std::string& piece : ZEK::splitString (path, '/', false))
    {
        prefix += piece;
        if (getPathKind (prefix.c_str ()) != 0)
            continue;
        // Another process may make the same folder at the same moment.
        if (mkdir (prefix.c_str (), 0777) != 0 && !(errno == EEXIST && getPathKind (prefix.c_str ()) == 2))
            return false;
    }
    return true;
}

// Returns 2 for a folder, 1 for anything else that exists and 0 when stat fails. stat follows
// links, so a link to a folder gives 2 and a dangling one 0.
int ZCFileSystem::getPathKind (const char* path)
{
    struct stat info;
    if (!path || stat (path, &info) != 0)
        return 0;
    return S_ISDIR (info.st_mode) ? 2 : 1;
}

// Returns -1 when the file cannot be opened, kZipSignature on a match and 0 for other content.
int ZCFileSystem::getFileSignature (const char* path)
{
    std::FILE* file = path ? std::fopen (path, "rb") : nullptr;
    if (!file)
        return -1;
    // Up to three bytes, the last one read being a line feed at the latest.
    uint32_t value = 0;
    for (int i = 0; i < 3; ++i)
    {
        int c = std::fgetc (file);
        if (c == EOF)
            break;
        // The first byte lands lowest: bytes 0x01, 0x02, 0x03 give 0x030201.
        value |= uint32_t (c) << (8 * i);
        if (c == '\n')
            break;
    }
    std::fclose (file);
    return value == uint32_t (kZipSignature) ? kZipSignature : 0;
}

void ZCFileSystem::listZip (const char* path, std::deque<std::string>& names)
{
    if (getFileSignature (path) != kZipSignature)
        return;
    ZCZipReader zip (path);
    for (bool more = zip.goToFirst (); more; more = zip.goToNext ())
        names.push_back (zip.currentName ());
}

// Mode 0 lists entries that are not folders, mode 1 folders; other modes add nothing. Names are
// appended after what the caller already has, and only the new ones are sorted. A null extension
// or "*" leaves the suffix empty, which fits every name.
void ZCFileSystem::listFolder (const char* dir, std::deque<std::string>& names, int mode, const char* extension)
{
    if (!dir || (mode != 0 && mode != 1))
        return;
    std::string suffix;
    if (extension && std::string (extension) != "*")
        suffix = std::string (".") + extension;

    std::vector<std::string> found;
    std::error_code error;
    for (fs::directory_iterator it (dir, error), end; !error && it != end; it.increment (error))
    {
        std::string name = it->path ().filename ().string ();
        // The length test must come first, or the subtraction would wrap for a name shorter than
        // the suffix.
        if (name.size () < suffix.size () || name.compare (name.size () - suffix.size (), suffix.size (), suffix) != 0)
            continue;
        // Kept apart from the loop's error, so one entry whose type cannot be read does not end
        // the listing; it counts as not a folder.
        std::error_code kindError;
        bool isDirectory = it->is_directory (kindError);
        if (isDirectory == (mode == 1))
            found.push_back (std::move (name));
    }
    // The system returns names in hash order; sorting makes listings stable.
    std::sort (found.begin (), found.end ());
    names.insert (names.end (), found.begin (), found.end ());
}

// Returns 1 on success and a negative code otherwise: -1 when the path, the entry name or the
// entry is not there, -108 when a file in a folder cannot be opened, -109 when memory or reading
// fails. Archive reads may pass on further codes.
int ZCFileSystem::loadResource (ZCResource& record)
{
    try
    {
        std::string source = resourcesDir + record.path;
        switch (getPathKind (source.c_str ()))
        {
        case 2:
            return loadFromFolder (source, record);
        case 1:
            return loadFromArchive (source, record);
        default:
            return -1;
        }
    }
    catch (...)
    {
        // Out of memory (or a lock that failed): the load fails, the caller goes on.
        return -109;
    }
}

int ZCFileSystem::loadFromFolder (const std::string& folder, ZCResource& record)
{
    ZCPackedFile file;
    if (!file.open ((folder + "/" + record.name).c_str ()))
        return -108;
    uint64_t size = file.getFileLength ();
    // One byte more than the file, for the zero written below, so text can be used as a C string.
    // record.size leaves it out: a 10-byte file takes 11 bytes and reports 10. An empty file still
    // gets a real block.
    auto* buffer = static_cast<unsigned char*> (std::malloc (static_cast<size_t> (size) + 1));
    if (!buffer)
        return -109;
    if (!file.read (buffer))
    {
        std::free (buffer);
        return -109;
    }
    buffer[size] = 0;
    file.close ();
    record.size = static_cast<uint32_t> (size);
    record.handle = buffer;
    record.type = RESOURCE_BYTES;
    return 1;
}

int ZCFileSystem::loadFromArchive (const std::string& archive, ZCResource& record)
{
    if (record.name.empty ())
        return -1;
    void* data = nullptr;
    uint32_t size = 0;
    // Opened by its full path, so a changed current directory does not matter.
    int result = ZCZipArchiveCache::use (archive, [&] (ZCZipReader& zip) {
        if (!zip.find (record.name))
            return -1;
        return zip.readCurrent (record.password, ZEK::kMaxResourceSize, data, size);
    });
    // data is taken over only on 1; any other result goes to the caller with the record unchanged.
    if (result != 1)
        return result;
    record.size = size;
    record.handle = data;
    record.type = RESOURCE_BYTES;
    return 1;
}

void ZCFileSystem::freeResource (ZCResource& record)
{
    // Clearing the type below makes a second call stop here, so the block is not freed twice.
    // Records of other types are left alone.
    if (record.type != RESOURCE_BYTES && record.type != RESOURCE_DATA)
        return;
    // Blocks from both load routes end here, so each must come from malloc, not new.
    std::free (record.handle);
    record.handle = nullptr;
    record.type = RESOURCE_NONE;
}
