// The assembled run/Resources: the files shipped transformed (the encrypted
// cards archive, the packed gameplay settings, the binary edition list) read
// back as their sources, the committed files arrive unchanged, and the groups
// and descriptions the game mounts are there in their final form.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/plist.h"
#include "engine/data/plist_xml.h"
#include "engine/io/archive_password.h"
#include "engine/io/file_system.h"
#include "engine/io/repository.h"

namespace fs = std::filesystem;

namespace
{
const fs::path kRunDir = ZC_RUN_DIR;
// Built from kRunDir, so it must stay below it: objects in one file are initialised from top to
// bottom.
const fs::path kResources = kRunDir / "Resources";
const fs::path kSource = ZC_RESOURCES_SOURCE;
const fs::path kCardsStage = fs::path (ZC_ART_STAGE) / "data/share/image/cards";

// These names are relative to the resources folder and use forward slashes, the form
// generic_string gives, so they can be compared directly with paths found while walking the tree.
const char* const kCardsGroup = "data/share/image/cards";
const char* const kSettings = "data/share/main/other/gameplay_settings.xml";
const char* const kEditions = "data/share/main/other/editions.plist";

// Reads the whole file without newline translation. A file that cannot be opened gives an empty
// string, and two such files would compare equal, so callers check first that the file exists,
// that the bytes are not empty or that they start with the expected mark.
std::string readBytes (const fs::path& path)
{
    std::ifstream in (path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf ();
    return bytes.str ();
}

// The command's stdout, byte for byte; status gets its exit status.
std::string runCapture (const std::string& command, int& status)
{
    std::string out;
    FILE* pipe = popen (command.c_str (), "r");
    if (pipe == nullptr)
    {
        status = -1;
        return out;
    }
    char buffer[4096];
    // Appending by count keeps zero bytes, which a C string would end at.
    for (size_t n; (n = std::fread (buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append (buffer, n);
    // pclose waits for the command to finish and returns its raw wait status. A command ended by a
    // signal has no exit code and is given as -1, the same as a pipe that could not be opened.
    const int raw = pclose (pipe);
    status = WIFEXITED (raw) ? WEXITSTATUS (raw) : -1;
    return out;
}

// The engine's file layer started in the run folder, as the game starts it.
// Null when this process had started it elsewhere before (ctest runs every
// test in a process of its own, so that happens only in a whole-binary run).
ZCFileSystem* runFolderFiles ()
{
    // The initialiser runs once per process. The folder is changed before the first call to
    // instance here, because the file layer has to start in the run folder; a later change of
    // folder would come too late.
    static ZCFileSystem* files = [] {
        std::error_code error;
        fs::current_path (kRunDir, error);
        return ZCFileSystem::instance ();
    }();
    std::error_code error;
    // Compares the folders themselves and not their spelling, so a symbolic link in one of the
    // paths does no harm. If either cannot be examined the answer is false and the caller gets
    // null.
    return fs::equivalent (files->getResourcesDir (), kResources, error) ? files : nullptr;
}

// The bytes of a resource as the repository gives them; empty when it gives none.
std::string acquired (ZCResourceRepository& repository, const std::string& name, bool& found)
{
    unsigned size = 0;
    const void* data = repository.acquireData (name.c_str (), &size);
    found = data != nullptr;
    if (!found)
        return std::string ();
    std::string bytes (static_cast<const char*> (data), size);
    repository.releaseByName (name.c_str ());
    return bytes;
}

// Turns a dictionary into text through the project's own writer, so that two dictionaries read
// from different file forms can be compared as strings.
std::string asXmlText (const Plist::Dictionary& dict)
{
    pugi::xml_document document;
    Plist::writeXmlDictionary (document, dict);
    std::ostringstream text;
    document.save (text);
    return text.str ();
}
}

TEST (Assembly, TheCardsArchiveGivesTheStagedArtOnlyWithThePassword)
{
    ASSERT_NE (runFolderFiles (), nullptr) << "the file layer was started outside " << kRunDir;
    // Listed in alphabetical order, because the names below are compared in the order in which the
    // group yields its entries.
    const std::vector<std::string> expected = {"cards_0.png", "cards_1.png", "pile_slot.png", "pile_stock.png"};

    ZCResourceRepository repository;
    // The password is set before the group is loaded and before any entry is read.
    repository.archivePassword = ZEK::kDefaultArchivePassword;
    ASSERT_EQ (repository.load (kCardsGroup), 1);
    ZCResourceGroup* group = repository.findGroup (kCardsGroup);
    ASSERT_NE (group, nullptr);
    std::vector<std::string> names;
    for (const auto& [name, entry] : group->entries)
        names.push_back (name);
    EXPECT_EQ (names, expected);
    for (const std::string& name : expected)
    {
        bool found = false;
        const std::string bytes = acquired (repository, std::string (kCardsGroup) + " " + name, found);
        ASSERT_TRUE (found) << name;
        const std::string staged = readBytes (kCardsStage / name);
        ASSERT_FALSE (staged.empty ()) << name;
        // Compared inside EXPECT_TRUE so that a difference prints the name and not two binary
        // pictures.
        EXPECT_TRUE (bytes == staged) << name << " differs from the staged picture";
    }

    // The same archive without the password gives nothing: it is encrypted.
    ZCResourceRepository locked;
    // Loading succeeds without the password too; it is the reading of each entry that fails.
    ASSERT_EQ (locked.load (kCardsGroup), 1);
    for (const std::string& name : expected)
    {
        // Starts as true, so only the lookup itself can turn it to false.
        bool found = true;
        acquired (locked, std::string (kCardsGroup) + " " + name, found);
        EXPECT_FALSE (found) << name << " opens without the password";
    }
}

TEST (Assembly, ThePackedSettingsReadBackAsTheirSource)
{
    const std::string source = readBytes (kSource / kSettings);
    // Without this, a missing source would equal an empty output and the comparisons below would
    // pass.
    ASSERT_FALSE (source.empty ());
    // The six-character mark shows that the file really is packed; a plain copy would satisfy the
    // comparisons below without any unpacking.
    EXPECT_EQ (readBytes (kResources / kSettings).substr (0, 6), "zeklzo") << "shipped unpacked";

    int status = -1;
    // The single quotes keep paths with spaces in one piece. Error output is thrown away so that
    // only the file's content is compared, and the exit status is checked separately.
    const std::string listed = runCapture (std::string ("'") + ZC_RES_LIST + "' -C '" + kRunDir.string () +
                                               "' cat data/share/main/other gameplay_settings.xml 2>/dev/null",
                                           status);
    EXPECT_EQ (status, 0);
    EXPECT_TRUE (listed == source) << "res_list cat gives " << listed.size () << " bytes, the source has "
                                   << source.size ();

    // The game reads it through the repository, which unpacks it the same way.
    ASSERT_NE (runFolderFiles (), nullptr) << "the file layer was started outside " << kRunDir;
    ZCResourceRepository repository;
    ASSERT_EQ (repository.load ("data/share/main/other"), 1);
    bool found = false;
    // Acquired by group and name in one string, where the tool above takes them as two arguments.
    // found is checked next, since an empty result alone would not tell a missing entry from an
    // empty one.
    EXPECT_TRUE (acquired (repository, "data/share/main/other gameplay_settings.xml", found) == source);
    EXPECT_TRUE (found);
}

TEST (Assembly, TheBinaryEditionListReadsAsItsXmlSource)
{
    const std::string shipped = readBytes (kResources / kEditions);
    const std::string source = readBytes (kSource / kEditions);
    // Both marks are checked first, because if the two files had the same form, equal contents
    // would say nothing about the binary reader.
    ASSERT_EQ (shipped.substr (0, 8), "bplist00") << "shipped in the XML form";
    ASSERT_EQ (source.substr (0, 5), "<?xml");

    Plist::Dictionary fromBinary, fromXml;
    // The same call reads both forms, so the caller does not have to say which one it passes.
    Plist::readPlist (shipped.data (), shipped.size (), fromBinary);
    Plist::readPlist (source.data (), source.size (), fromXml);
    EXPECT_EQ (asXmlText (fromBinary), asXmlText (fromXml));
    // Two failed reads would leave two empty dictionaries that compare equal; the count and the
    // names below rule that out.
    EXPECT_EQ (fromBinary.size (), 3u);
    for (const char* edition : {"classic", "chain", "bowling"})
        EXPECT_EQ (fromBinary.count (edition), 1u) << edition;
}

TEST (Assembly, EveryCommittedFileArrivesUnchanged)
{
    // Recipes are build inputs; the transformed files are checked above.
    EXPECT_FALSE (fs::exists (kResources / "art"));
    int compared = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator (kSource))
    {
        // The walk also yields folders, which have no bytes of their own to compare.
        if (!entry.is_regular_file ())
            continue;
        const std::string relative = fs::relative (entry.path (), kSource).generic_string ();
        // The slash in the prefix matters: it skips the folder art and not a file whose name
        // merely begins with those letters.
        if (relative.starts_with ("art/") || relative == kSettings || relative == kEditions)
            continue;
        const fs::path shipped = kResources / relative;
        // A missing file ends the test at once, while differing contents are recorded and the walk
        // goes on.
        ASSERT_TRUE (fs::is_regular_file (shipped)) << relative << " is not in Resources/";
        EXPECT_TRUE (readBytes (shipped) == readBytes (entry.path ())) << relative << " differs from its source";
        ++compared;
    }
    // An empty source folder would pass the loop without comparing anything.
    EXPECT_GT (compared, 10);
}

// Resources/ holds exactly what the build declares: nothing is missing, and
// nothing is left over from a source that has gone (the build removes those).
TEST (Assembly, ResourcesHoldExactlyTheDeclaredFiles)
{
    std::ifstream manifest (ZC_RESOURCES_MANIFEST);
    ASSERT_TRUE (manifest) << ZC_RESOURCES_MANIFEST;
    std::vector<std::string> declared;
    // One relative path per line; empty lines are skipped.
    for (std::string line; std::getline (manifest, line);)
        if (!line.empty ())
            declared.push_back (line);
    // Both lists are sorted because a directory walk has no defined order, and the vectors are
    // compared element by element.
    std::sort (declared.begin (), declared.end ());
    std::vector<std::string> present;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator (kResources))
        if (entry.is_regular_file ())
            present.push_back (fs::relative (entry.path (), kResources).generic_string ());
    std::sort (present.begin (), present.end ());
    EXPECT_EQ (present, declared);
    // Guards against an empty manifest matching an empty folder.
    EXPECT_GT (declared.size (), 40u);
}

TEST (Assembly, TheRunFolderHasTheLayoutTheGameMounts)
{
    enum class Form
    {
        Folder,      // a folder group holding files
        Zip,         // a zip archive group
        Xml,         // an XML document, root as given (any when empty)
        BinaryPlist,
        Packed,
    };
    // One expected path with the form it must have. root matters for XML only; left at its
    // default, any root element will do.
    struct Shipped
    {
        const char* path;
        Form form;
        const char* root = "";
    };
    const Shipped layout[] = {
        {"data", Form::Folder},
        {"data/share/main/other", Form::Folder},
        {"data/share/image/gui", Form::Folder},
        {"data/share/image/title", Form::Folder},
        {"data/en", Form::Folder},
        {"Pack01", Form::Folder},
        {"Pack02", Form::Folder},
        {"data/share/font", Form::Folder},
        {"data/share/fx", Form::Folder},
        {"data/share/sound", Form::Folder},
        {"data/share/windows", Form::Folder},
        {kCardsGroup, Form::Zip},
        {"game.plist", Form::Xml, "plist"},
        {"data/en/strings.xml", Form::Xml, "Workbook"},
        {kEditions, Form::BinaryPlist},
        {kSettings, Form::Packed},
        {"data/share/main/other/resource_list.xml", Form::Xml},
        {"data/share/main/other/cards_faces.xml", Form::Xml},
        {"data/share/main/other/ears.xml", Form::Xml},
        {"data/share/main/other/gCursor.xml", Form::Xml},
        {"data/share/main/other/sound.xml", Form::Xml, "sound"},
        {"data/share/main/other/player.xml", Form::Xml},
        {"data/share/main/other/screen_loading.xml", Form::Xml},
        {"data/share/font/fonts.xml", Form::Xml, "fonts"},
        {"data/share/fx/fx.xml", Form::Xml},
        {"data/share/windows/window_background.xml", Form::Xml, "window"},
        {"data/share/windows/window_black_screen.xml", Form::Xml, "window"},
        {"Pack01/Description.xml", Form::Xml},
        {"Pack02/Description.xml", Form::Xml},
    };
    for (const Shipped& item : layout)
    {
        SCOPED_TRACE (item.path);
        const fs::path path = kResources / item.path;
        // Folders are settled here and skipped, so the switch below only sees regular files.
        if (item.form == Form::Folder)
        {
            ASSERT_TRUE (fs::is_directory (path));
            // A default-constructed iterator is the end, so being unequal to it means the folder
            // holds at least one entry.
            EXPECT_NE (fs::directory_iterator (path), fs::directory_iterator ());
            continue;
        }
        ASSERT_TRUE (fs::is_regular_file (path));
        const std::string bytes = readBytes (path);
        switch (item.form)
        {
        case Form::Zip:
            // These bytes begin a stored entry. A zip archive without entries starts differently,
            // so an empty one fails here as well.
            EXPECT_EQ (bytes.substr (0, 4), std::string ("PK\x03\x04", 4));
            break;
        case Form::BinaryPlist:
            EXPECT_EQ (bytes.substr (0, 8), "bplist00");
            break;
        case Form::Packed:
            EXPECT_EQ (bytes.substr (0, 6), "zeklzo");
            break;
        // Only the Xml form gets this far, and it must parse in full before its root is looked at.
        default:
        {
            pugi::xml_document document;
            ASSERT_TRUE (document.load_buffer (bytes.data (), bytes.size ()));
            if (*item.root != '\0')
            {
                EXPECT_STREQ (document.document_element ().name (), item.root);
            }
        }
        }
    }

    // Every level a pack lists is a level file beside its description, and
    // the background it names is drawn into its folder.
    for (const auto& [pack, count] : {std::pair {"Pack01", 12}, std::pair {"Pack02", 10}})
    {
        SCOPED_TRACE (pack);
        pugi::xml_document description;
        ASSERT_TRUE (description.load_file ((kResources / pack / "Description.xml").c_str ()));
        const pugi::xml_node element = description.document_element ().child ("pack");
        int levels = 0;
        for (pugi::xml_node level : element.child ("levels").children ())
        {
            const std::string file = level.attribute ("file").as_string ();
            pugi::xml_document document;
            // Parsing the level proves both that the file exists and that it is well-formed XML.
            EXPECT_TRUE (document.load_file ((kResources / pack / file).c_str ())) << pack << "/" << file;
            ++levels;
        }
        EXPECT_EQ (levels, count);
        // The right side is a std::string, so the texts are compared and not two pointers. For
        // Pack01 the expected value is "Pack01 background.png", while the picture itself lies in
        // the pack's folder as background.png.
        EXPECT_EQ (element.attribute ("background").as_string (), std::string (pack) + " background.png");
        // A PNG file has its three letters from the second byte on, so the first byte is left out.
        EXPECT_EQ (readBytes (kResources / pack / "background.png").substr (1, 3), "PNG");
    }
}
