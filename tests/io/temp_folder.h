// A test process's own working folder. The first call makes a fresh
// temporary folder (its name starts with prefix), moves the process into it
// and removes it at exit, so the file system finds its resources folder
// there; every later call, whatever its prefix, answers the same file system.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/io/file_system.h"
#include "tests/common/temp_folder.h"

namespace testsupport
{
inline ZCFileSystem* startInTemporaryFolder (const char* prefix)
{
    static ZCFileSystem* instance = [prefix] {
        namespace fs = std::filesystem;
        static std::string root;
        root = makeTemporaryFolder (prefix);
        if (!root.empty ())
        {
            fs::current_path (root);
            std::atexit ([] {
                std::error_code error;
                fs::remove_all (root, error);
            });
        }
        return ZCFileSystem::instance ();
    }();
    return instance;
}
} // namespace testsupport
