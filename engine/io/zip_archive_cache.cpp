/*
 * Keeps a map from path to open archive and runs the caller's work on the matching reader. Two
 * kinds of lock share the job: the cache's mutex covers lookup, opening and eviction, while each
 * archive's own mutex covers the work done with it. Loads from different archives can therefore
 * overlap, and loads from one archive take turns.
 */
#include "engine/io/zip_archive_cache.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace
{
struct OpenArchive
{
    explicit OpenArchive (const std::string& path) : reader (path) {}
    std::mutex mutex; // one load at a time on the handle
    ZCZipReader reader;
    uint64_t lastUse = 0;
};

struct Cache
{
    std::mutex mutex; // guards archives and clock
    std::map<std::string, std::shared_ptr<OpenArchive>> archives;
    uint64_t clock = 0;
};

// Never destroyed, so that a load during the program's exit finds it intact.
Cache& cache ()
{
    static Cache* instance = new Cache;
    return *instance;
}

void dropLeastRecentlyUsed (Cache& all)
{
    while (all.archives.size () > ZCZipArchiveCache::kMaxOpen)
    {
        auto oldest = all.archives.begin ();
        for (auto it = all.archives.begin (); it != all.archives.end (); ++it)
            if (it->second->lastUse < oldest->second->lastUse)
                oldest = it;
        all.archives.erase (oldest); // a user still holding it keeps it alive
    }
}
}

int ZCZipArchiveCache::use (const std::string& path, const std::function<int (ZCZipReader&)>& work)
{
    ZCFileIdentity now;
    bool exists = ZCFileIdentity::of (path.c_str (), now);
    std::shared_ptr<OpenArchive> archive;
    {
        Cache& all = cache ();
        std::lock_guard<std::mutex> lock (all.mutex);
        auto found = all.archives.find (path);
        if (found != all.archives.end () && exists && found->second->reader.identity () == now)
            archive = found->second;
        else
        {
            // The file changed or vanished. A load still running on the old reader keeps it alive
            // through its own shared_ptr.
            if (found != all.archives.end ())
                all.archives.erase (found);
            if (!exists)
                return -1;
            archive = std::make_shared<OpenArchive> (path);
            if (!archive->reader.isOpen ())
                return -1;
            if (archive->reader.settled ())
                all.archives[path] = archive;
        }
        // Stamped before the eviction, so the archive just asked for carries the highest lastUse.
        archive->lastUse = ++all.clock;
        dropLeastRecentlyUsed (all);
    }
    // The cache's lock is already released here, so long work does not hold up other archives.
    std::lock_guard<std::mutex> lock (archive->mutex);
    return work (archive->reader);
}
