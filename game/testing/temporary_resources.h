// A resources folder of its own for the tools and benchmarks that run the
// game's code on files given to them: a fresh folder under the system's
// temporary folder whose Resources/ holds those files, entered as the file
// layer's resources folder, with the repository (g_repository) on it and its
// main group mounted, so that each file is the resource of its own name. The
// folder and everything in it go with the object.
#pragma once

#include <memory>
#include <string>

class ZCResourceRepository;

class gcTemporaryResources
{
public:
    // Makes <temporary folder>/<prefix>XXXXXX/Resources; folder () is empty
    // when that fails.
    explicit gcTemporaryResources (const std::string& prefix);
    // The repository goes, the directory the program started in becomes
    // the current one again, and the folder is removed.
    ~gcTemporaryResources ();
    gcTemporaryResources (const gcTemporaryResources&) = delete;
    gcTemporaryResources& operator= (const gcTemporaryResources&) = delete;

    // Resources/name (a plain file name) holds bytes; false when it cannot
    // be written.
    bool add (const std::string& name, const std::string& bytes);
    // The folder becomes the current directory before the file layer's
    // first use, so that the file layer takes its Resources/; then the
    // repository is made and the main group mounted. False, the reason in
    // error, when the file layer has started elsewhere already or nothing
    // mounts.
    bool enter (std::string& error);

    // The folder that holds Resources/.
    const std::string& folder () const { return root; }

private:
    std::string root;
    std::string startDir;
    std::unique_ptr<ZCResourceRepository> repository;
};
