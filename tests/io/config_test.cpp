/*
 * Checks how a configuration list is read through the resource repository and how one section of
 * it is picked. The fixture writes an XML list, a binary list and a damaged one to disk, mounts
 * them in a repository of its own and points g_repository at it, since the config loads through
 * that global. Each test then loads a list by resource name and compares the section copied out,
 * including what stays in place after a failed call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/data/plist_binary.h"
#include "engine/io/config.h"
#include "engine/io/file_system.h"
#include "engine/io/repository.h"
#include "engine/platform/application.h"
#include "tests/io/temp_folder.h"

namespace
{
using ZEK::gAny;
using Dictionary = std::map<std::string, gAny>;

// The file system changes into Resources/ of the directory it starts in: it
// starts once, in a temporary folder of this process removed at exit.
ZCFileSystem* fileSystem ()
{
    return testsupport::startInTemporaryFolder ("config_test");
}

// Asking fileSystem () for the folder also starts the file system, so this may be the first call
// of a test. Parent folders are made on demand, which is how "config_test_group" comes to exist.
void writeResource (const std::string& relative, const std::string& bytes)
{
    std::filesystem::path path = std::string (fileSystem ()->getResourcesDir ()) + relative;
    std::filesystem::create_directories (path.parent_path ());
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (bytes.data (), static_cast<std::streamsize> (bytes.size ()));
}

const char* const kEditionsXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
    "<key>full</key><dict><key>name</key><string>Full</string><key>levels</key><integer>120</integer></dict>"
    "<key>lite</key><dict><key>name</key><string>Lite</string></dict>"
    "<key>broken</key><string>not a section</string>"
    "</dict></plist>";

// Only this list has a "demo" section and an "ads" flag, so a test that finds them has read the
// binary file and not the XML one.
std::string binaryEditions ()
{
    Dictionary editions {
        {"demo", gAny (Dictionary {{"name", gAny ("Demo")}, {"ads", gAny (true)}})},
        {"full", gAny (Dictionary {{"name", gAny ("Full")}})},
    };
    Plist::BinaryState state;
    Plist::writePlistBinary (state, gAny (editions));
    return std::string (state.objectBytes.begin (), state.objectBytes.end ());
}

class ConfigTest : public testing::Test
{
protected:
    // The files must be on disk before the two load calls, because mounting lists what a folder
    // holds at that moment. The empty name mounts the resources folder itself, the other name the
    // group folder inside it.
    void SetUp () override
    {
        fileSystem ();
        saved = g_repository;
        g_repository = &repository;
        writeResource ("config_test_editions.plist", kEditionsXml);
        writeResource ("config_test_group/editions.plist", binaryEditions ());
        writeResource ("config_test_group/damaged.plist", "<plist><dict><key>a</key></dict></plist>");
        ASSERT_EQ (repository.load (""), 1);
        ASSERT_EQ (repository.load ("config_test_group"), 1);
    }

    // An unknown name gives -1, so a result of 0 proves both that the entry exists and that nobody
    // holds it.
    int references (const char* name)
    {
        ZCResource* entry = repository.findEntry (name);
        return entry != nullptr ? entry->refCount : -1;
    }
    void TearDown () override
    {
        // The global must stop pointing at the fixture's repository before that member is
        // destroyed with the fixture.
        g_repository = saved;
        std::filesystem::remove (std::string (fileSystem ()->getResourcesDir ()) + "config_test_editions.plist");
        std::filesystem::remove_all (std::string (fileSystem ()->getResourcesDir ()) + "config_test_group");
    }

    ZCResourceRepository repository;
    ZCResourceRepository* saved = nullptr;
    ZCConfig config;
};

TEST_F (ConfigTest, LoadsAnXmlListAndSelectsItsSection)
{
    ASSERT_TRUE (config.load ("config_test_editions.plist", "full"));
    EXPECT_EQ (config.all.dict.size (), 3u);
    EXPECT_EQ (config.section.getString ("name"), "Full");
    EXPECT_EQ (config.section.getInt ("levels"), 120);
    EXPECT_EQ (references ("config_test_editions.plist"), 0) << "the resource is released";

    EXPECT_TRUE (config.selectSection ("lite"));
    EXPECT_EQ (config.section.getString ("name"), "Lite");
    EXPECT_FALSE (config.section.has ("levels")) << "a plain copy of the section, no overlay";
}

TEST_F (ConfigTest, LoadsABinaryListFromAFolderGroup)
{
    ASSERT_TRUE (config.load ("config_test_group editions.plist", "demo"));
    EXPECT_EQ (config.section.getString ("name"), "Demo");
    EXPECT_TRUE (config.section.getBool ("ads"));
    // A null section name loads the list without selecting, so "Demo" from the call above is still
    // the current section.
    EXPECT_TRUE (config.load ("config_test_group editions.plist", nullptr)) << "no section asked for";
    EXPECT_EQ (config.section.getString ("name"), "Demo");
}

TEST_F (ConfigTest, SectionsThatCannotBeSelectedKeepThePreviousOne)
{
    ASSERT_TRUE (config.load ("config_test_editions.plist", "full"));
    EXPECT_FALSE (config.selectSection ("absent"));
    EXPECT_FALSE (config.selectSection ("broken")) << "a section that is not a dictionary";
    // The list itself can be read here, yet the result is false because the section is absent; the
    // section chosen earlier survives.
    EXPECT_FALSE (config.load ("config_test_editions.plist", "absent"));
    EXPECT_EQ (config.section.getString ("name"), "Full");
}

TEST_F (ConfigTest, UnreadableResourcesLeaveTheListAlone)
{
    ASSERT_TRUE (config.load ("config_test_editions.plist", nullptr));
    EXPECT_FALSE (config.load ("config_test_group damaged.plist", nullptr));
    EXPECT_EQ (references ("config_test_group damaged.plist"), 0) << "released after the failure";
    EXPECT_FALSE (config.load ("config_test_group missing.plist", nullptr));
    EXPECT_FALSE (config.load ("no_such_group editions.plist", nullptr));
    EXPECT_FALSE (config.load ("a b c", nullptr));
    // Three is the count of the XML list: full, lite and broken. None of the failed loads above
    // replaced it.
    EXPECT_EQ (config.all.dict.size (), 3u);
    EXPECT_TRUE (config.all.has ("full"));

    // Without a repository the load has to fail rather than follow the null pointer. TearDown puts
    // the saved pointer back.
    g_repository = nullptr;
    EXPECT_FALSE (config.load ("config_test_editions.plist", nullptr));
}
}
