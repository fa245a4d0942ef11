/*
 * Builds a private folder with a Resources directory, fills it with given bytes and mounts it as
 * the game's resources. Files are added first, then enter moves the process into the folder and
 * sets the global repository; the destructor undoes both and deletes the folder. An empty root
 * marks a failed construction, and add and enter then refuse.
 */
#include "game/testing/temporary_resources.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/io/file_system.h"
#include "engine/io/repository.h"
#include "engine/shell/framework_state.h"

gcTemporaryResources::gcTemporaryResources (const std::string& prefix)
{
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path (ec);
    if (ec)
        return;
    std::string pattern = (base / (prefix + "XXXXXX")).string ();
    // mkdtemp writes the chosen name over the X characters, so pattern holds the real path
    // afterwards.
    if (::mkdtemp (pattern.data ()) == nullptr)
        return;
    if (!std::filesystem::create_directory (std::filesystem::path (pattern) / "Resources", ec))
    {
        std::filesystem::remove_all (pattern, ec);
        return;
    }
    // Set last, so a non-empty root means that both directories were made.
    root = pattern;
}

gcTemporaryResources::~gcTemporaryResources ()
{
    if (repository)
    {
        repository->collectGarbage ();
        // Cleared only if it still points here; another repository may have taken its place.
        if (g_repository == repository.get ())
            g_repository = nullptr;
        repository.reset ();
    }
    std::error_code ec;
    // The process leaves the folder before it is deleted.
    if (!startDir.empty ())
        std::filesystem::current_path (startDir, ec);
    if (!root.empty ())
        std::filesystem::remove_all (root, ec);
}

bool gcTemporaryResources::add (const std::string& name, const std::string& bytes)
{
    if (root.empty () || name.empty () || name.find ('/') != std::string::npos)
        return false;
    std::ofstream out (std::filesystem::path (root) / "Resources" / name, std::ios::binary | std::ios::trunc);
    out.write (bytes.data (), std::streamsize (bytes.size ()));
    // Closing flushes the buffer, so a late write error still shows in the stream state tested
    // next.
    out.close ();
    return bool (out);
}

bool gcTemporaryResources::enter (std::string& error)
{
    if (root.empty ())
    {
        error = "no temporary folder";
        return false;
    }
    std::error_code ec;
    startDir = std::filesystem::current_path (ec).string ();
    if (ec)
        startDir.clear ();
    std::filesystem::current_path (root, ec);
    if (ec)
    {
        error = root + ": " + ec.message ();
        return false;
    }
    // Its first use changes into Resources/ of the current directory.
    ZCFileSystem* files = ZCFileSystem::instance ();
    // Compares the directories themselves, not their spelling, so a symbolic link in the temporary
    // path does no harm.
    if (!std::filesystem::equivalent (files->getResourcesDir (), std::filesystem::path (root) / "Resources", ec))
    {
        error = std::string ("the file layer works in ") + files->getResourcesDir () + " already";
        return false;
    }
    repository = std::make_unique<ZCResourceRepository> ();
    g_repository = repository.get ();
    if (repository->load ("") != 1)
    {
        error = root + "/Resources: nothing to mount";
        return false;
    }
    return true;
}
