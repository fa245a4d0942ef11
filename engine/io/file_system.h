// The engine's one access point to the disk: the starting folder, the
// resources folder (made the current directory on first use), the per-user
// application-data folder, folder creation, kinds of paths, listings of
// folders and zip archives, and the reading of one resource's bytes from a
// folder (plain or packed, see packed_file.h) or from a zip archive entry.
//
// Paths use "/" only. A backslash is an ordinary character of a Linux file
// name, so no path is rewritten.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "engine/io/resource.h"

class ZCFileSystem
{
public:
    // The one instance, made on first call. Making it creates Resources/ in
    // the current directory when missing (on failure g_errorText says so) and
    // changes into it: from then on relative paths are relative to the
    // resources folder.
    static ZCFileSystem* instance ();

    // The starting directory followed by "/".
    const char* getBaseDir () const { return baseDir.c_str (); }
    // The starting directory followed by "/Resources/".
    const char* getResourcesDir () const { return resourcesDir.c_str (); }
    // The current directory, read anew. The text stays valid until the calling
    // thread asks again.
    const char* getCurrentDir ();
    // $XDG_DATA_HOME when set, non-empty and absolute, else $HOME/.local/share;
    // null when neither gives a folder. Worked out once.
    const char* getAppDataDir ();

    // Creates every missing folder of path, outermost first. False when
    // creating one fails (e.g. a prefix is a file); true when all exist.
    bool makeDirs (const char* path);
    // 0 missing, 1 file (anything not a directory), 2 directory; symlinks followed.
    int getPathKind (const char* path);
    // 0x00034B50 when the file starts with "P", "K", 3 (a zip archive), 0 for
    // any other file, -1 when it cannot be opened.
    int getFileSignature (const char* path);

    // Appends the entry names of the zip archive at path in archive order,
    // each cut to its first ZCZipReader::kMaxNameLength (260) bytes; nothing
    // for a file that is not one.
    void listZip (const char* path, std::deque<std::string>& names);
    // Appends the names in dir, sorted byte-wise: mode 0 everything that is
    // not a directory, mode 1 directories, any other mode nothing. extension
    // "*" takes every name, any other only names ending in "." + extension.
    void listFolder (const char* dir, std::deque<std::string>& names, int mode, const char* extension);

    // Reads the bytes of record (name in the group record.path, or in the
    // resources folder when path is empty). On success: record.handle holds
    // record.size data bytes followed by one zero byte, record.type is 1, and
    // 1 is returned. Otherwise record is untouched and the result is
    //   -1   the group is missing, an archive cannot be opened or has no entry
    //        of that name (also for an empty name);
    //   -108 the folder file or the entry cannot be opened (an encrypted entry
    //        without a password is one);
    //   -109 a short or damaged read, a wrong password, a packed file that does
    //        not unpack to its stated size, a size above the limit, or no memory.
    int loadResource (ZCResource& record);
    // Frees the bytes of a record of type 1 or 5 and sets type 0.
    void freeResource (ZCResource& record);

    // getFileSignature of a zip archive.
    static constexpr int kZipSignature = 0x00034B50;

private:
    ZCFileSystem ();

    int loadFromFolder (const std::string& folder, ZCResource& record);
    int loadFromArchive (const std::string& archive, ZCResource& record);

    std::string baseDir;
    std::string resourcesDir;
    std::string currentDir;        // cache of the current directory
    std::mutex currentDirMutex;    // the loader thread reads it too
};
