/*
 * Gives the file-layer tests their common ground: a started file system, scratch names, file and
 * archive writers, and one call that loads a resource and reports the outcome. ScratchGroup and
 * load both go through fileSystem (), so whichever is used first starts the singleton. Helpers
 * that write files fail the running test when they cannot.
 */
#include "tests/io/io_test_support.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/io/temp_folder.h"
#include "tools/common/zip_writer.h"

namespace fs = std::filesystem;

// Symlinks are resolved because tests compare this path with the current directory, which the
// system reports in resolved form. An empty string, the sign of failure, is passed on, since
// canonical would throw on it.
std::string iotest::makeTempDir ()
{
    const std::string dir = testsupport::makeTemporaryFolder ("zc_io");
    return dir.empty () ? dir : fs::canonical (dir).string ();
}

ZCFileSystem* iotest::fileSystem ()
{
    // The same start as every other suite of the binary that needs the file
    // system: whichever comes first, all work in one resources folder.
    return testsupport::startInTemporaryFolder ("zc_io");
}

// The assertion returns from this helper only; the calling test is marked as failed but carries
// on.
void iotest::writeFile (const std::string& path, const std::string& bytes)
{
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (bytes.data (), std::streamsize (bytes.size ()));
    ASSERT_TRUE (out.good ()) << path;
}

// A file that cannot be opened yields an empty string, the same as an empty file.
std::string iotest::readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf ();
    return text.str ();
}

// The same seed gives the same text, as unsigned arithmetic wraps in a defined way. With seed 0
// the state starts at 1 and becomes 1103527590; shifted by 16 that is 16838, and 16838 % 7 = 3
// picks "joker ", then 4310654 % 26 = 10 adds 'k'.
std::string iotest::sampleText (size_t size, unsigned seed)
{
    static const char* const words[] = {"card ", "pile ", "stock ", "joker ", "level ", "pack\n", "score "};
    std::string text;
    unsigned state = seed * 2654435761u + 1;
    while (text.size () < size)
    {
        state = state * 1103515245u + 12345u;
        text += words[(state >> 16) % 7];
        text += char ('a' + (state >> 8) % 26);
    }
    // Whole words are appended, so the text can overshoot the wanted size and is cut back here.
    text.resize (size);
    return text;
}

void iotest::makeZip (const std::string& path, const std::vector<ZipEntry>& entries)
{
    ZipWriter writer;
    ASSERT_TRUE (writer.open (path)) << path;
    for (const ZipEntry& entry : entries)
        ASSERT_TRUE (writer.add (entry.name, entry.data.data (), entry.data.size (), entry.deflate, entry.password))
            << entry.name;
    ASSERT_TRUE (writer.close ());
}

// Only a name is reserved; nothing is created on disk. The process id and the counter keep names
// apart between processes and within one test, as in "ReaderStates_4321_0". Slashes, which
// parameterised tests have in their names, would otherwise split the name into nested folders.
iotest::ScratchGroup::ScratchGroup ()
{
    static std::atomic<int> counter {0};
    const testing::TestInfo* test = testing::UnitTest::GetInstance ()->current_test_info ();
    groupName = std::string (test ? test->name () : "group") + "_" + std::to_string (getpid ()) + "_"
                + std::to_string (counter++);
    for (char& c : groupName)
        if (c == '/')
            c = '_';
    fileSystem ();
}

iotest::ScratchGroup::~ScratchGroup ()
{
    // The error code overload keeps the destructor from throwing, and a name that was never used
    // on disk is no error.
    std::error_code error;
    fs::remove_all (path (), error);
}

std::string iotest::ScratchGroup::path () const
{
    return std::string (fileSystem ()->getResourcesDir ()) + groupName;
}

iotest::Loaded iotest::load (const std::string& group, const std::string& name, const std::string& password)
{
    ZCResource record;
    record.name = name;
    record.path = group;
    record.password = password;
    Loaded loaded;
    loaded.result = fileSystem ()->loadResource (record);
    if (loaded.result == 1 && record.handle)
    {
        const char* bytes = static_cast<const char*> (record.handle);
        // The bytes are copied before freeResource gives the buffer back. The byte at index size
        // lies just behind the data, where the loader puts its zero.
        loaded.bytes.assign (bytes, record.size);
        loaded.size = record.size;
        loaded.terminated = bytes[record.size] == '\0';
        EXPECT_EQ (record.type, RESOURCE_BYTES);
        fileSystem ()->freeResource (record);
        EXPECT_EQ (record.type, RESOURCE_NONE);
    }
    else
    {
        loaded.untouched = !record.handle && record.size == 0 && record.type == RESOURCE_NONE;
    }
    return loaded;
}
