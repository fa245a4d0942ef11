// Shared by the file-layer tests. The file system is a singleton that changes
// into Resources/ of the directory it starts in, so each test process first
// moves into a fresh temporary folder; fixtures then work in uniquely named
// folders under the resources folder and remove them afterwards.
#pragma once

#include <string>
#include <vector>

#include "engine/io/file_system.h"
#include "engine/io/resource.h"

namespace iotest
{
// The file system, started in a temporary folder removed at exit.
ZCFileSystem* fileSystem ();

// A fresh temporary folder (absolute path, no trailing "/").
std::string makeTempDir ();

// Writes bytes to path; the test fails when it cannot.
void writeFile (const std::string& path, const std::string& bytes);
std::string readFile (const std::string& path);

// Text of length size that compresses well but is not one repeated byte.
std::string sampleText (size_t size, unsigned seed = 1);

// One entry for makeZip.
struct ZipEntry
{
    std::string name;
    std::string data;
    bool deflate = true;
    std::string password; // empty: written in the clear
};

// Writes an archive with the project's zip writer (the one res_pack uses).
void makeZip (const std::string& path, const std::vector<ZipEntry>& entries);

// A group folder or archive name under the resources folder, unique to this
// test, removed with everything in it at the end of the test.
class ScratchGroup
{
public:
    ScratchGroup ();
    ~ScratchGroup ();
    const std::string& name () const { return groupName; }
    // resources folder + name
    std::string path () const;

private:
    std::string groupName;
};

// The outcome of one loadResource call, with the bytes copied out and the
// record freed again.
struct Loaded
{
    int result = 0;
    std::string bytes;
    uint32_t size = 0;
    bool terminated = false; // a zero byte follows the data
    bool untouched = false;  // on failure: handle, size and type as before
};
Loaded load (const std::string& group, const std::string& name, const std::string& password = "");
}
