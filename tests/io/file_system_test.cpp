/*
 * Exercises the file system's queries on paths and folders, and its loading and freeing of
 * resource records. Each test takes a ScratchGroup, which gives a unique name under the resources
 * folder, fills it with small files or an archive and compares the results with fixed values. The
 * groups remove themselves at the end of the test, so the tests can share one file system and run
 * in any order.
 */
#include <deque>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/io/file_system.h"
#include "tests/io/io_test_support.h"

namespace fs = std::filesystem;
using iotest::fileSystem;
using iotest::ScratchGroup;

TEST (FileSystem, SignatureRecognisesZipStartsOnly)
{
    ScratchGroup folder;
    fs::create_directory (folder.path ());
    struct Case
    {
        const char* label;
        std::string bytes;
        int expected;
    };
    // Samples with explicit lengths are built that way so that bytes after an embedded zero count:
    // the rar sample ends in one and would otherwise lose its seventh byte. The signature rests on
    // the first three bytes, "PK" and 3, so three bytes are enough and two are not.
    const Case cases[] = {
        {"zip local header", std::string ("PK\3\4rest", 8), ZCFileSystem::kZipSignature},
        {"any fourth byte", std::string ("PK\3x", 4), ZCFileSystem::kZipSignature},
        {"exactly three bytes", std::string ("PK\3", 3), ZCFileSystem::kZipSignature},
        {"line feed stops the read", std::string ("PK\n\3", 4), 0},
        {"two bytes", "PK", 0},
        {"rar", std::string ("Rar!\x1a\x07\x00", 7), 0},
        {"png", std::string ("\x89PNG\r\n\x1a\n", 8), 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases)
    {
        // One path serves all samples. writeFile truncates, so a short sample keeps no tail of a
        // longer one before it.
        std::string path = folder.path () + "/sample";
        iotest::writeFile (path, c.bytes);
        EXPECT_EQ (fileSystem ()->getFileSignature (path.c_str ()), c.expected) << c.label;
    }
    // A file that cannot be opened gives -1, which keeps it apart from 0 for a readable file of
    // another kind.
    EXPECT_EQ (fileSystem ()->getFileSignature ((folder.path () + "/missing").c_str ()), -1);
}

TEST (FileSystem, PathKindFollowsSymlinks)
{
    ScratchGroup folder;
    fs::create_directory (folder.path ());
    iotest::writeFile (folder.path () + "/file", "x");
    // The link points back at the folder that contains it. Cleaning up still ends, because
    // remove_all deletes a symlink itself and does not follow it.
    fs::create_directory_symlink (folder.path (), folder.path () + "/link");
    EXPECT_EQ (fileSystem ()->getPathKind ((folder.path () + "/missing").c_str ()), 0);
    EXPECT_EQ (fileSystem ()->getPathKind ((folder.path () + "/file").c_str ()), 1);
    EXPECT_EQ (fileSystem ()->getPathKind (folder.path ().c_str ()), 2);
    EXPECT_EQ (fileSystem ()->getPathKind ((folder.path () + "/link").c_str ()), 2);
}

TEST (FileSystem, ListFolderByModeAndExtension)
{
    ScratchGroup folder;
    const std::string dir = folder.path ();
    fs::create_directory (dir);
    for (const char* name : {"b.png", "a.png", "B.png", "c.PNG", "png", ".png", "d.xml", "e.png.bak"})
        iotest::writeFile (dir + "/" + name, "x");
    // A folder whose name ends like a picture shows that the mode, not the name, decides whether
    // an entry is listed.
    fs::create_directory (dir + "/sub.png");
    fs::create_directory (dir + "/other");

    // The deque starts with "kept", so each expectation also shows that listFolder adds behind
    // existing names and does not clear them.
    auto list = [&] (int mode, const char* extension) {
        std::deque<std::string> names {"kept"};
        fileSystem ()->listFolder (dir.c_str (), names, mode, extension);
        return names;
    };
    using Names = std::deque<std::string>;
    // Byte order: upper case before lower case, "." before letters.
    EXPECT_EQ (list (0, "*"), (Names {"kept", ".png", "B.png", "a.png", "b.png", "c.PNG", "d.xml", "e.png.bak", "png"}));
    // The extension is what follows the last dot, compared with case: "c.PNG", "e.png.bak" and the
    // dotless "png" drop out, while ".png" stays.
    EXPECT_EQ (list (0, "png"), (Names {"kept", ".png", "B.png", "a.png", "b.png"}));
    EXPECT_EQ (list (1, "*"), (Names {"kept", "other", "sub.png"}));
    EXPECT_EQ (list (1, "png"), (Names {"kept", "sub.png"}));
    // Modes other than 0 for files and 1 for folders add nothing.
    EXPECT_EQ (list (2, "*"), (Names {"kept"}));
    EXPECT_EQ (list (-1, "*"), (Names {"kept"}));
    std::deque<std::string> names;
    fileSystem ()->listFolder ((dir + "/missing").c_str (), names, 0, "*");
    EXPECT_TRUE (names.empty ());
}

// makeDirs reports whether the path is usable afterwards, so an existing folder is a success. It
// fails when some part of the path is a regular file, and that file is left as it was.
TEST (FileSystem, MakeDirsCreatesEveryMissingLevel)
{
    ScratchGroup folder;
    const std::string base = folder.path ();
    fs::create_directory (base);

    std::string deep = base + "/one/two/three";
    EXPECT_TRUE (fileSystem ()->makeDirs (deep.c_str ()));
    EXPECT_TRUE (fs::is_directory (deep));
    EXPECT_TRUE (fileSystem ()->makeDirs (deep.c_str ())) << "an existing path";
    EXPECT_TRUE (fileSystem ()->makeDirs ((base + "/four/").c_str ())) << "a trailing slash";
    EXPECT_TRUE (fs::is_directory (base + "/four"));

    // Relative paths start at the resources folder, the current directory.
    EXPECT_TRUE (fileSystem ()->makeDirs ((folder.name () + "/five/six").c_str ()));
    // Checked through the absolute path, which proves where the relative one was resolved.
    EXPECT_TRUE (fs::is_directory (base + "/five/six"));

    iotest::writeFile (base + "/file", "x");
    EXPECT_FALSE (fileSystem ()->makeDirs ((base + "/file/inner").c_str ())) << "a prefix that is a file";
    EXPECT_FALSE (fs::exists (base + "/file/inner"));
}

// The result tells where a load stopped: 1 is success, -1 means the group or the archive entry was
// not found, and -108 means a file on disk could not be opened as one. The archive holds one
// deflated and one stored entry, so both ways of reading are covered.
TEST (FileSystem, LoadResourceBranches)
{
    ScratchGroup folder;
    ScratchGroup archive;
    fs::create_directory (folder.path ());
    const std::string ten = "0123456789";
    iotest::writeFile (folder.path () + "/ten.txt", ten);
    iotest::makeZip (archive.path (), {{"ten.txt", ten, true, ""}, {"dir/ten.bin", ten, false, ""}});

    struct Case
    {
        const char* label;
        std::string group;
        std::string name;
        int result;
    };
    const Case cases[] = {
        {"folder file", folder.name (), "ten.txt", 1},
        {"archive entry", archive.name (), "ten.txt", 1},
        {"archive entry with a folder in its name", archive.name (), "dir/ten.bin", 1},
        {"missing group", "no_such_group", "ten.txt", -1},
        {"missing folder file", folder.name (), "missing.txt", -108},
        {"folder given as the file", "", folder.name (), -108},
        {"empty name in an archive", archive.name (), "", -1},
        {"name absent from the archive", archive.name (), "missing.txt", -1},
        {"name differing in case", archive.name (), "TEN.txt", -1},
    };
    for (const Case& c : cases)
    {
        iotest::Loaded loaded = iotest::load (c.group, c.name);
        EXPECT_EQ (loaded.result, c.result) << c.label;
        // Size, bytes and the closing zero are compared only on success; after a failure the
        // record must look as it did before the call.
        if (c.result == 1)
        {
            EXPECT_EQ (loaded.size, 10u) << c.label << ": the size counts data bytes only";
            EXPECT_EQ (loaded.bytes, ten) << c.label;
            EXPECT_TRUE (loaded.terminated) << c.label << ": a zero follows the data";
        }
        else
        {
            EXPECT_TRUE (loaded.untouched) << c.label;
        }
    }
}

TEST (FileSystem, LoadResourceFromTheResourcesFolderItself)
{
    // The name is used for a file instead of a folder; the destructor's remove_all deletes either.
    ScratchGroup file; // a file directly in the resources folder
    iotest::writeFile (file.path (), "main repository file");
    iotest::Loaded loaded = iotest::load ("", file.name ());
    EXPECT_EQ (loaded.result, 1);
    EXPECT_EQ (loaded.bytes, "main repository file");
}

TEST (FileSystem, FreeResourceOnlyFreesBytes)
{
    ScratchGroup file;
    iotest::writeFile (file.path (), "abc");
    ZCResource record;
    record.name = file.name ();
    ASSERT_EQ (fileSystem ()->loadResource (record), 1);
    // loadResource left the type as RESOURCE_BYTES. Changing it by hand shows that freeResource
    // accepts both types that own a byte buffer.
    record.type = RESOURCE_DATA; // raw data are bytes too
    fileSystem ()->freeResource (record);
    EXPECT_EQ (record.type, RESOURCE_NONE);
    EXPECT_EQ (record.handle, nullptr);

    // The handle is the address of a local variable, which must never reach a deallocation. An
    // unchanged type and handle show that textures are left to others.
    int texture = 0;
    record.type = RESOURCE_TEXTURE;
    record.handle = &texture;
    fileSystem ()->freeResource (record);
    EXPECT_EQ (record.type, RESOURCE_TEXTURE);
    EXPECT_EQ (record.handle, &texture);
}
