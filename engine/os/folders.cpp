/*
 * Wraps std::filesystem so that file system errors come back as empty results, false or
 * PathKind::None instead of exceptions.
 */
#include "engine/os/folders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace os
{
namespace
{
// Both callers pass a status that follows symbolic links: a link to a folder is a Folder, while a
// broken link, like a device or socket, is None.
PathKind kindOf (const fs::file_status& status)
{
    if (fs::is_directory (status))
        return PathKind::Folder;
    if (fs::is_regular_file (status))
        return PathKind::File;
    return PathKind::None;
}

// An environment value that names an absolute folder, or empty.
std::string absoluteEnv (const char* name)
{
    const char* value = std::getenv (name);
    if (!value || value[0] != '/')
        return std::string ();
    return value;
}
}

std::string currentDirectory ()
{
    std::error_code error;
    fs::path path = fs::current_path (error);
    return error ? std::string () : path.string ();
}

bool setCurrentDirectory (const char* path)
{
    if (!path)
        return false;
    std::error_code error;
    fs::current_path (path, error);
    return !error;
}

PathKind pathKind (const char* path)
{
    if (!path || !*path)
        return PathKind::None;
    std::error_code error;
    return kindOf (fs::status (path, error));
}

bool createFolders (const char* path)
{
    if (!path || !*path)
        return false;
    std::error_code error;
    fs::create_directories (path, error);
    // create_directories returns false for a folder that already exists, so success is judged by
    // what is there afterwards.
    return pathKind (path) == PathKind::Folder;
}

std::vector<FolderEntry> listFolder (const char* path)
{
    std::vector<FolderEntry> entries;
    if (!path || !*path)
        return entries;
    std::error_code error;
    fs::directory_iterator it (path, error), end;
    // An error while advancing ends the loop; the entries gathered so far are still returned.
    for (; !error && it != end; it.increment (error))
    {
        std::error_code statusError;
        // A separate error code, so that one unreadable entry is skipped without ending the
        // listing.
        const PathKind kind = kindOf (it->status (statusError));
        if (kind == PathKind::None)
            continue;
        entries.push_back ({it->path ().filename ().string (), kind == PathKind::Folder});
    }
    // Directory order is unspecified; sorting by bytes makes it repeatable, with "B" before "a".
    std::sort (entries.begin (), entries.end (),
               [] (const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

std::string userDataFolder ()
{
    std::string folder = absoluteEnv ("XDG_DATA_HOME");
    if (!folder.empty ())
        return folder;
    folder = absoluteEnv ("HOME");
    // A HOME of /home/me gives /home/me/.local/share; with neither variable usable the result is
    // empty.
    return folder.empty () ? folder : folder + "/.local/share";
}

std::string programFolder ()
{
    std::error_code error;
    // Linux links this path to the running executable, so the result does not depend on the
    // current directory.
    const fs::path exe = fs::read_symlink ("/proc/self/exe", error);
    return error ? std::string () : exe.parent_path ().string ();
}
}
