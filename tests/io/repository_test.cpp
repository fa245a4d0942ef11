/*
 * Tests the resource repository: mounting folders and archives as groups, finding entries by name,
 * sharing loaded data by reference count, and freeing it later. The usual path is load to list the
 * files, an acquire call that reads one on first use, a release that lowers its count, and
 * collectGarbage, which frees what nobody holds. Unloading a group or the main repository waits
 * for data still held. The fixture supplies a recording renderer for textures and counts calls of
 * g_onError.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/io/repository.h"
#include "engine/platform/application.h"
#include "engine/shell/error_text.h"
#include "tests/gpu/image_fixtures.h"
#include "tests/io/io_test_support.h"
#include "tests/media/recording_fixture.h"

namespace
{
using iotest::fileSystem;
using iotest::ScratchGroup;
using iotest::writeFile;

// Reset in SetUp, so the count covers one test only.
int g_errors = 0;
int countError (intptr_t)
{
    ++g_errors;
    return 0;
}

std::string asText (const fixtures::Bytes& bytes)
{
    return std::string (bytes.begin (), bytes.end ());
}

// Used both for writing encrypted archive entries and as the repository's password when the
// archive is mounted.
const std::string kPassword = "test-archive-secret";

// A started recording renderer (textures) and a repository of the test's own,
// with g_onError counting.
class RepositoryTest : public RecordingRendererTest
{
protected:
    void SetUp () override
    {
        // The base fixture comes first, as start () and the renderer used for textures belong to
        // it. If start () fails, the assertion keeps the test body from running.
        RecordingRendererTest::SetUp ();
        ASSERT_EQ (start (), 1);
        fileSystem ();
        g_errors = 0;
        g_onError = ZCCallback::create (countError, nullptr, 0);
    }
    void TearDown () override
    {
        // Collected before the base TearDown, because freeing a texture entry lowers the
        // renderer's count of live textures and so needs the renderer.
        repository.collectGarbage ();
        delete g_onError;
        g_onError = nullptr;
        // The resources folder is shared by the whole process, so a file left here would show up
        // in the main repository of later tests.
        for (const std::string& file : mainFiles)
            std::filesystem::remove (std::string (fileSystem ()->getResourcesDir ()) + file);
        RecordingRendererTest::TearDown ();
    }

    // A file of the resources folder itself, removed at the end.
    void addMain (const std::string& name, const std::string& bytes)
    {
        writeFile (std::string (fileSystem ()->getResourcesDir ()) + name, bytes);
        mainFiles.push_back (name);
    }
    // A ScratchGroup is only a name until something is written, so the folder is made here on
    // first use. Files have to be added before load to be listed by that mount.
    static void addTo (const ScratchGroup& group, const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories (group.path ());
        writeFile (group.path () + "/" + name, bytes);
    }
    // Every pixel has the same value; the tests look only at the width and height.
    std::string picture (int width, int height)
    {
        return asText (fixtures::png (width, height, std::vector<uint32_t> (size_t (width * height), 0xFF102030u)));
    }

    ZCResourceRepository repository;
    std::vector<std::string> mainFiles;
};

// Mounting lists files without reading them. A group needs at least one entry: an empty folder, a
// file that is no archive and an unknown name all give -1 and add no group.
TEST_F (RepositoryTest, MountsTheMainRepositoryFoldersAndZipArchives)
{
    ScratchGroup folder, zip, empty, notZip;
    addTo (folder, "a.txt", "A");
    addTo (folder, "b.txt", "B");
    std::filesystem::create_directories (folder.path () + "/sub");
    addTo (folder, "sub/deep.txt", "D");
    iotest::makeZip (zip.path (), {{"z.txt", "Z", true, ""}, {"y.txt", "Y", true, ""}, {"x.txt", "X", true, ""}});
    std::filesystem::create_directories (empty.path ());
    writeFile (notZip.path (), "plain text, not an archive");
    addMain ("main_only.txt", "M");

    // A null name is an error, while the empty name stands for the resources folder itself.
    EXPECT_EQ (repository.load (nullptr), -1);
    ASSERT_EQ (repository.load (""), 1);
    EXPECT_NE (repository.findEntry ("main_only.txt"), nullptr);
    EXPECT_EQ (repository.findEntry (folder.name ().c_str ()), nullptr) << "folders are not entries";

    ASSERT_EQ (repository.load (folder.name ().c_str ()), 1);
    ZCResourceGroup* group = repository.findGroup (folder.name ().c_str ());
    ASSERT_NE (group, nullptr);
    // Two, for a.txt and b.txt: the folder "sub" and the file within it are left out.
    EXPECT_EQ (group->entries.size (), 2u) << "regular files only, not recursive";
    EXPECT_EQ (group->entries.count ("sub"), 0u);
    ZCResource* a = group->find ("a.txt");
    ASSERT_NE (a, nullptr);
    EXPECT_EQ (a->path, folder.name ());
    EXPECT_FALSE (a->loaded);

    EXPECT_EQ (repository.load (folder.name ().c_str ()), -110) << "already mounted";
    // The main repository keeps its entries apart from the groups, so only the folder is counted.
    EXPECT_EQ (repository.groups.size (), 1u);

    // The password is copied into a group and its entries when they are mounted. Setting it now
    // affects the archive mounted next but not the folder mounted before.
    repository.archivePassword = kPassword;
    ASSERT_EQ (repository.load (zip.name ().c_str ()), 1);
    ZCResourceGroup* zipGroup = repository.findGroup (zip.name ().c_str ());
    ASSERT_NE (zipGroup, nullptr);
    EXPECT_EQ (zipGroup->entries.size (), 3u);
    EXPECT_EQ (zipGroup->password, kPassword);
    EXPECT_EQ (zipGroup->find ("y.txt")->password, kPassword);
    EXPECT_EQ (group->find ("a.txt")->password, "") << "made before the password was set";

    EXPECT_EQ (repository.load (empty.name ().c_str ()), -1);
    EXPECT_EQ (repository.load (notZip.name ().c_str ()), -1) << "a file that is no archive lists nothing";
    EXPECT_EQ (repository.load ("no_such_group_anywhere"), -1);
    // Still the folder and the archive, so the three failed mounts left nothing behind.
    EXPECT_EQ (repository.groups.size (), 2u);
}

// A name without a blank is searched in the main repository and the groups. With one blank it is
// read as group and entry, but a name whose first part is no mounted group is tried as a whole,
// which lets "sp ace.txt" be found.
TEST_F (RepositoryTest, FindsEntriesByNameOrGroupAndName)
{
    ScratchGroup group;
    addTo (group, "e.txt", "in the group");
    addMain ("repository_main_e.txt", "in main");
    addMain ("sp ace.txt", "a blank in the name");
    ASSERT_EQ (repository.load (""), 1);
    ASSERT_EQ (repository.load (group.name ().c_str ()), 1);
    ZCResource* inGroup = repository.findGroup (group.name ().c_str ())->find ("e.txt");
    // at () throws when the entry is absent, so the table below cannot compare against a missing
    // entry unnoticed.
    ZCResource* inMain = repository.entries.at ("repository_main_e.txt");
    ZCResource* blank = repository.entries.at ("sp ace.txt");

    const std::string g = group.name ();
    struct Case
    {
        std::string name;
        ZCResource* expected;
    };
    const Case cases[] = {
        {"repository_main_e.txt", inMain},
        {"e.txt", inGroup},                                 // the first group that holds it
        {g + " e.txt", inGroup},
        {g + " e.txt ", inGroup},                           // a trailing blank is ignored
        {g + " repository_main_e.txt", nullptr},            // only that group is asked
        {g + " missing.txt", nullptr},
        {"sp ace.txt", blank},                              // "sp" is no group: looked up whole
        {"nogrp e.txt", nullptr},
        {"a  b", nullptr},                                  // three pieces
        {"x y z", nullptr},
        {"", nullptr},
        {" ", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE ("\"" + c.name + "\"");
        EXPECT_EQ (repository.findEntry (c.name.c_str ()), c.expected);
    }
    EXPECT_EQ (repository.findEntry (nullptr), nullptr);

    EXPECT_EQ (repository.findEntryByName ("e.txt"), inGroup);
    // The repository remembers the entry found last; the unload test relies on that pointer being
    // cleared.
    EXPECT_EQ (repository.lastEntry, inGroup);
    EXPECT_EQ (repository.findEntryByHandle (nullptr), nullptr);
    // An entry has a handle to search for only once its data are loaded, so the data are acquired
    // first.
    void* data = repository.acquireData ((g + " e.txt").c_str ());
    ASSERT_NE (data, nullptr);
    EXPECT_EQ (repository.findEntryByHandle (data), inGroup);
    repository.release (data);
}

// The count of doc.xml runs 1, 2 over two acquires and 1, 0 over two releases. Only the release
// that reaches zero returns true, and the document stays in memory until the next collection.
TEST_F (RepositoryTest, AnXmlDocumentIsSharedCountedAndParsedAgainAfterCollection)
{
    ScratchGroup group;
    addTo (group, "doc.xml", "<root><child/></root>");
    addTo (group, "broken.xml", "<root><child></root>");
    ASSERT_EQ (repository.load (group.name ().c_str ()), 1);
    const std::string name = group.name () + " doc.xml";
    ZCResource* entry = repository.findEntry (name.c_str ());

    pugi::xml_document* first = repository.acquireXml (name.c_str ());
    ASSERT_NE (first, nullptr);
    EXPECT_STREQ (first->first_child ().name (), "root");
    EXPECT_EQ (repository.acquireXml (name.c_str ()), first);
    EXPECT_EQ (entry->refCount, 2);
    EXPECT_EQ (entry->type, RESOURCE_XML);

    EXPECT_FALSE (repository.release (first));
    // The result counts the entries without references, whether or not they had anything to free.
    // Here doc.xml is still held, so only broken.xml counts; after the last release both do.
    EXPECT_EQ (repository.collectGarbage (), 1u) << "the broken entry, never loaded";
    EXPECT_TRUE (entry->loaded) << "still referenced";
    EXPECT_TRUE (repository.release (first));
    EXPECT_EQ (repository.releaseCount, 1u);
    EXPECT_TRUE (entry->loaded) << "releasing never frees";
    EXPECT_EQ (repository.collectGarbage (), 2u);
    EXPECT_FALSE (entry->loaded);
    EXPECT_EQ (entry->handle, nullptr);
    EXPECT_EQ (entry->type, RESOURCE_NONE);

    // The entry outlived its data, so the same name works again: the file is read and parsed anew
    // and the count starts at 1.
    pugi::xml_document* again = repository.acquireXml (name.c_str ());
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (entry->refCount, 1);
    EXPECT_STREQ (again->first_child ().first_child ().name (), "child");
    repository.release (again);

    // A document that does not parse leaves nothing behind to match a handle.
    const std::string broken = group.name () + " broken.xml";
    // The bytes were read but did not parse, so the entry must go back to its unloaded state. A
    // handle or count left over would make later lookups and releases act on a dead document.
    EXPECT_EQ (repository.acquireXml (broken.c_str ()), nullptr);
    ZCResource* brokenEntry = repository.findEntry (broken.c_str ());
    EXPECT_FALSE (brokenEntry->loaded);
    EXPECT_EQ (brokenEntry->handle, nullptr);
    EXPECT_EQ (brokenEntry->size, 0u);
    EXPECT_EQ (brokenEntry->refCount, 0);
    EXPECT_EQ (repository.acquireXml ((group.name () + " missing.xml").c_str ()), nullptr);
}

// Callers always get something to draw: a name that is unknown or a picture that cannot be decoded
// gives the renderer's default texture. That texture belongs to no entry, so releasing it changes
// no count.
TEST_F (RepositoryTest, TexturesCountReferencesAndMissingOnesGiveTheDefaultTexture)
{
    ScratchGroup group;
    addTo (group, "pic.png", picture (8, 4));
    addTo (group, "bad.png", asText (fixtures::undecodable ()));
    ASSERT_EQ (repository.load (group.name ().c_str ()), 1);
    ZS_TEXTURE* fallback = renderer->getDefaultTexture ();
    ASSERT_NE (fallback, nullptr);
    // Taken as a baseline, since the renderer may already own textures such as the default one.
    const int textures = renderer->getLiveTextureCount ();

    EXPECT_EQ (repository.acquireTexture ("no_such_picture.png"), fallback);
    EXPECT_FALSE (repository.releaseTexture (fallback)) << "the default texture is never counted";
    EXPECT_FALSE (repository.releaseTexture (nullptr));
    EXPECT_EQ (repository.releaseCount, 0u);

    const std::string name = group.name () + " pic.png";
    ZS_TEXTURE* texture = repository.acquireTexture (name.c_str ());
    ASSERT_NE (texture, fallback);
    EXPECT_EQ (texture->width, 8);
    EXPECT_EQ (texture->height, 4);
    EXPECT_EQ (repository.acquireTexture (name.c_str ()), texture);
    ZCResource* entry = repository.findEntry (name.c_str ());
    EXPECT_EQ (entry->refCount, 2);
    // Two acquires share one texture, so the renderer holds only one more than before.
    EXPECT_EQ (renderer->getLiveTextureCount (), textures + 1);
    EXPECT_FALSE (repository.releaseTexture (texture));
    EXPECT_TRUE (repository.releaseTexture (texture));
    // The last release alone does not delete the texture; its live count falls back to the
    // baseline through this collection.
    repository.collectGarbage ();
    EXPECT_EQ (renderer->getLiveTextureCount (), textures);
    EXPECT_FALSE (entry->loaded);

    // A picture the renderer cannot decode is not loaded as the default
    // texture: that reference could never be released.
    const std::string bad = group.name () + " bad.png";
    EXPECT_EQ (repository.acquireTexture (bad.c_str ()), fallback);
    ZCResource* badEntry = repository.findEntry (bad.c_str ());
    EXPECT_FALSE (badEntry->loaded);
    EXPECT_EQ (badEntry->refCount, 0);
    EXPECT_EQ (badEntry->handle, nullptr);
    EXPECT_EQ (badEntry->size, 0u);
}

TEST_F (RepositoryTest, DataComeWithTheirSizeAndAFailedReadIsReported)
{
    ScratchGroup group;
    // The length is given because the data contain a zero byte; without it the string would end
    // after "ab".
    addTo (group, "data.bin", std::string ("ab\0cd", 5));
    addTo (group, "gone.bin", "soon removed");
    ASSERT_EQ (repository.load (group.name ().c_str ()), 1);
    const std::string name = group.name () + " data.bin";

    // 99 is a value that neither outcome produces, so the checks show that acquireData writes the
    // size both on success and, as 0, on failure.
    unsigned size = 99;
    auto* bytes = static_cast<const char*> (repository.acquireData (name.c_str (), &size));
    ASSERT_NE (bytes, nullptr);
    EXPECT_EQ (size, 5u);
    EXPECT_EQ (std::string (bytes, 5), std::string ("ab\0cd", 5));
    EXPECT_EQ (bytes[5], '\0') << "a zero byte follows the data";
    // A second acquire hands out the same buffer and raises the count to 2, so two releases
    // follow.
    EXPECT_EQ (repository.acquireData (name.c_str ()), bytes);
    EXPECT_EQ (repository.findEntry (name.c_str ())->type, RESOURCE_DATA);
    EXPECT_FALSE (repository.releaseByName (name.c_str ()));
    // Releasing by name returns false here even though the count reaches zero; releaseCount, now
    // 1, shows that it did.
    EXPECT_FALSE (repository.releaseByName (name.c_str ()));
    EXPECT_EQ (repository.releaseCount, 1u);
    EXPECT_EQ (g_errors, 0);

    // The file disappears after mounting, so its entry is still found and the failure comes from
    // the read itself.
    std::filesystem::remove (group.path () + "/gone.bin");
    size = 99;
    EXPECT_EQ (repository.acquireData ((group.name () + " gone.bin").c_str (), &size), nullptr);
    EXPECT_EQ (size, 0u);
    EXPECT_EQ (ZEK::getErrorText (), "Cant load res ");
    EXPECT_EQ (g_errors, 1);
    EXPECT_FALSE (repository.findEntry ((group.name () + " gone.bin").c_str ())->loaded);
    // A name without an entry also gives null, but no read was tried, so g_onError is not called
    // again.
    EXPECT_EQ (repository.acquireData ("no_such_data.bin"), nullptr);
    EXPECT_EQ (g_errors, 1) << "an unknown name is no read error";
}

// Both archives have the same content and differ only in the password in force when each was
// mounted. A wrong password spoils just the encrypted entry; the one written in the clear stays
// readable.
TEST_F (RepositoryTest, EncryptedEntriesReadWithTheRightPasswordOnly)
{
    ScratchGroup right, wrong;
    const std::vector<iotest::ZipEntry> files = {{"secret.txt", "hidden words", true, kPassword},
                                                 {"plain.txt", "open words", true, ""}};
    iotest::makeZip (right.path (), files);
    iotest::makeZip (wrong.path (), files);
    repository.archivePassword = kPassword;
    ASSERT_EQ (repository.load (right.name ().c_str ()), 1);
    // Changing the password now leaves the first archive alone, which took its copy at the load
    // above.
    repository.archivePassword = "not-the-password";
    ASSERT_EQ (repository.load (wrong.name ().c_str ()), 1);

    struct Case
    {
        std::string name;
        const char* expected; // null: not readable
    };
    const Case cases[] = {
        {right.name () + " secret.txt", "hidden words"},
        {right.name () + " plain.txt", "open words"},
        {wrong.name () + " secret.txt", nullptr},
        {wrong.name () + " plain.txt", "open words"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto* bytes = static_cast<const char*> (repository.acquireData (c.name.c_str ()));
        ZCResource* entry = repository.findEntry (c.name.c_str ());
        if (c.expected)
        {
            ASSERT_NE (bytes, nullptr);
            // Comparing as a C string works because a zero byte follows the data.
            EXPECT_STREQ (bytes, c.expected);
            repository.releaseByName (c.name.c_str ());
        }
        else
        {
            // A read that fails is no data entry without bytes.
            EXPECT_EQ (bytes, nullptr);
            EXPECT_FALSE (entry->loaded);
            EXPECT_EQ (entry->type, RESOURCE_NONE);
            EXPECT_EQ (entry->refCount, 0);
            EXPECT_EQ (ZEK::getErrorText (), "Cant load res ") << "the password never appears";
        }
    }
}

TEST_F (RepositoryTest, ReleasesNeverGoBelowZeroAndUnknownNamesAreIgnored)
{
    ScratchGroup group;
    addTo (group, "d.txt", "data");
    ASSERT_EQ (repository.load (group.name ().c_str ()), 1);
    const std::string name = group.name () + " d.txt";
    void* data = repository.acquireData (name.c_str ());
    ASSERT_NE (data, nullptr);
    EXPECT_TRUE (repository.release (data));
    // The count is already zero. Going to -1 would make the next acquire end at 0, and a
    // collection would then free data that somebody holds.
    EXPECT_FALSE (repository.release (data)) << "an extra release";
    EXPECT_FALSE (repository.releaseByName (name.c_str ()));
    ZCResource* entry = repository.findEntry (name.c_str ());
    EXPECT_EQ (entry->refCount, 0);
    EXPECT_EQ (repository.releaseCount, 1u);

    // The next holder's reference keeps the data through a collection.
    EXPECT_EQ (repository.acquireData (name.c_str ()), data);
    EXPECT_EQ (entry->refCount, 1);
    repository.collectGarbage ();
    EXPECT_TRUE (entry->loaded);
    EXPECT_EQ (entry->handle, data);
    repository.release (data);

    EXPECT_FALSE (repository.releaseByName ("no_such_entry.txt"));
    EXPECT_FALSE (repository.releaseByName ((group.name () + " no_such_entry.txt").c_str ()));
    EXPECT_FALSE (repository.releaseByName (nullptr));
    int unknown = 0;
    EXPECT_FALSE (repository.release (&unknown));
    EXPECT_FALSE (repository.release (nullptr));
    // Two releases took a count to zero, the first one and the one after the collection. The extra
    // release and the unknown names and handles add nothing.
    EXPECT_EQ (repository.releaseCount, 2u);
}

// Mounting a group again compares the number of files. One file was listed and two are there now,
// so the new one is added; with the number unchanged the answer is -110.
TEST_F (RepositoryTest, MountingAgainWithMoreFilesKeepsTheEntriesThere)
{
    ScratchGroup group;
    addTo (group, "a.txt", "first");
    ASSERT_EQ (repository.load (group.name ().c_str ()), 1);
    const std::string a = group.name () + " a.txt";
    void* data = repository.acquireData (a.c_str ());
    ZCResource* entry = repository.findEntry (a.c_str ());
    ASSERT_NE (data, nullptr);

    addTo (group, "b.txt", "second");
    EXPECT_EQ (repository.load (group.name ().c_str ()), 1) << "another count: listed again";
    ZCResourceGroup* mounted = repository.findGroup (group.name ().c_str ());
    EXPECT_EQ (mounted->entries.size (), 2u);
    // The same entry object must remain, because its count and handle belong to the data acquired
    // above.
    EXPECT_EQ (repository.findEntry (a.c_str ()), entry) << "the loaded entry stays";
    EXPECT_EQ (entry->handle, data);
    EXPECT_TRUE (repository.release (data));
    EXPECT_NE (repository.findEntry ((group.name () + " b.txt").c_str ()), nullptr);
    EXPECT_EQ (repository.load (group.name ().c_str ()), -110);
    EXPECT_EQ (repository.groups.size (), 1u);
}

// Unloading succeeds at once but only marks a group whose data are held. The group stays usable
// until its data are released and unload is called again.
TEST_F (RepositoryTest, AGroupStaysWhileItsDataAreHeldAndGoesOnTheNextUnload)
{
    ScratchGroup group;
    addTo (group, "held.txt", "held");
    addTo (group, "idle.txt", "idle");
    addTo (group, "other.txt", "other");
    ASSERT_EQ (repository.load (group.name ().c_str ()), 1);
    const std::string held = group.name () + " held.txt";
    void* data = repository.acquireData (held.c_str ());
    ASSERT_NE (data, nullptr);
    // Counts idle.txt and other.txt; held.txt has a reference and is passed over.
    EXPECT_EQ (repository.collectGarbage (), 2u) << "unloaded, unreferenced entries count too";

    EXPECT_TRUE (repository.unload (group.name ().c_str ()));
    ZCResourceGroup* pending = repository.findGroup (group.name ().c_str ());
    ASSERT_NE (pending, nullptr) << "its data are still held";
    EXPECT_TRUE (pending->unloadPending);
    EXPECT_EQ (repository.acquireData (held.c_str ()), data) << "still usable meanwhile";
    // Released twice, once for the first acquire and once for the acquire made while the unload
    // was pending.
    repository.release (data);
    repository.release (data);
    repository.collectGarbage ();

    // This lookup sets lastEntry to an entry of the group, so the check after the unload shows
    // that the pointer was cleared along with the entry. It also shows that the collection alone
    // has not removed the group.
    repository.findEntry (held.c_str ());
    EXPECT_NE (repository.lastEntry, nullptr);
    EXPECT_TRUE (repository.unload (group.name ().c_str ()));
    EXPECT_EQ (repository.findGroup (group.name ().c_str ()), nullptr);
    EXPECT_EQ (repository.lastEntry, nullptr) << "no pointer to a deleted entry";
    EXPECT_EQ (repository.findEntry (held.c_str ()), nullptr);
    // Nothing mounted under that name means nothing left to wait for, so the result is true.
    EXPECT_TRUE (repository.unload ("never_mounted"));
    EXPECT_TRUE (repository.unload (nullptr));
}

// Unlike a group, the main repository answers false while an entry is still held. Entries that are
// not loaded go at once, and a held one is marked to be deleted by a later collection.
TEST_F (RepositoryTest, UnloadingTheMainRepositoryWaitsForLoadedEntries)
{
    addMain ("repository_unload_a.txt", "A");
    addMain ("repository_unload_b.txt", "B");
    ASSERT_EQ (repository.load (""), 1);
    void* data = repository.acquireData ("repository_unload_a.txt");
    ASSERT_NE (data, nullptr);

    EXPECT_FALSE (repository.unload (""));
    EXPECT_EQ (repository.entries.size (), 1u) << "only the loaded entry stays";
    ZCResource* entry = repository.entries.at ("repository_unload_a.txt");
    EXPECT_TRUE (entry->releaseWhenUnused);
    EXPECT_EQ (repository.collectGarbage (), 0u) << "still referenced";
    repository.release (data);
    // The marked entry is deleted here, not just emptied, so the entry pointer taken above must
    // not be used past this line.
    EXPECT_EQ (repository.collectGarbage (), 1u);
    EXPECT_TRUE (repository.entries.empty ());
    // With no entries left, the same call that returned false before now succeeds.
    EXPECT_TRUE (repository.unload (""));
}
}
