// Any bytes as the game's settings, read by the services record as the game
// reads them at start-up. The lowest bit of the first input byte picks the
// file, the rest is its content:
//   0  game.plist, twice: once as the default settings among the resources
//      (beside a sound edition list), then as the saved settings in the
//      user-data folder (beside sound defaults). A damaged saved file must
//      never stop the start, and what the record then saves must read back
//      the same.
//   1  editions.plist: every edition it names (a few at most) and the
//      editions of the data set selected as the record's edition properties,
//      and their flags and texts read as the game reads them. Start-up is
//      not run on it: its company and product name the user-data folder,
//      which the start would write to.
// The services run without a display, a renderer or a sound device, in a
// temporary folder with a user-data folder of its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/io/config.h"
#include "engine/io/file_system.h"
#include "engine/io/repository.h"
#include "engine/os/message_box.h"
#include "engine/shell/framework_state.h"
#include "game/app/services.h"
#include "fuzz/absolute_arguments.h"

namespace
{
namespace fs = std::filesystem;

// The harness's folder, removed at exit.
fs::path g_folder;

const char kOther[] = "data/share/main/other";
const char kEditions[] = "data/share/main/other editions.plist";
const char* const kDataSetEditions[] = {"classic", "chain", "bowling"};
constexpr size_t kMaxEditions = 8;

std::string plist (const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>" + body + "</dict>\n</plist>\n";
}

const std::string kDefaults = plist ("<key>edition</key><string>classic</string><key>fullscreen</key><false/>"
                                     "<key>lang</key><string>en</string>");
const std::string kEditionList = plist (
    "<key>classic</key><dict><key>company</key><string>Tamsel</string><key>product</key><string>FuzzSettings</string>"
    "<key>chain</key><false/><key>bowling</key><false/></dict>"
    "<key>chain</key><dict><key>company</key><string>Tamsel</string><key>product</key><string>FuzzSettings</string>"
    "<key>chain</key><true/></dict>");

fs::path g_resources;

void write (const fs::path& path, const std::string& bytes)
{
    fs::create_directories (path.parent_path ());
    std::ofstream (path, std::ios::binary | std::ios::trunc).write (bytes.data (), std::streamsize (bytes.size ()));
}

// A fresh repository over the files as they are now (the repository reads
// the sizes of its files when it mounts them).
void mount ()
{
    delete g_repository;
    g_repository = new ZCResourceRepository;
    if (g_repository->load ("") != 1 || g_repository->load (kOther) != 1)
        std::abort ();
}

void unmount ()
{
    g_repository->collectGarbage ();
    delete g_repository;
    g_repository = nullptr;
}

// init over defaults and editions, with the saved settings given (none when
// null); the services are left running.
bool start (const std::string& defaults, const std::string* saved)
{
    write (g_resources / "game.plist", defaults);
    write (g_resources / kOther / "editions.plist", kEditionList);
    mount ();
    // The user-data folder of the data set's editions above.
    const std::string folder = std::string (ZCFileSystem::instance ()->getAppDataDir ()) + "/Tamsel/FuzzSettings/";
    fs::remove_all (folder);
    if (saved)
        write (fs::path (folder) / "game.plist", *saved);
    return gcServices::init ("game.plist");
}

void stop ()
{
    gcServices::unmountResources ();
    gcServices::shutdown ();
    unmount ();
}

void readSettings (const std::string& bytes)
{
    // As the defaults: any answer, then the record as the game reads it.
    if (start (bytes, nullptr))
    {
        gcServices::isFullscreen ();
        gcServices::getPlayerHash ();
        gcServices::getDefaultLanguage ();
        gcServices::editionText ("product");
        gcServices::saveSettings ();
    }
    stop ();

    // As the saved settings: sound defaults always start, and what is saved
    // reads back the same.
    if (!start (kDefaults, &bytes))
        std::abort ();
    const bool fullscreen = gcServices::isFullscreen ();
    const std::string hash = gcServices::getPlayerHash ();
    if (!gcServices::saveSettings () || !gcServices::loadSettings ("game.plist"))
        std::abort ();
    if (gcServices::isFullscreen () != fullscreen || gcServices::getPlayerHash () != hash)
        std::abort ();
    stop ();
}

void selectEdition (ZCConfig& editions, const char* name)
{
    if (!editions.selectSection (name))
        return;
    *gcServices::getEditionProperties () = editions.section;
    gcServices::setChainVariant (gcServices::editionFlag ("chain") ? 1 : 0);
    for (const char* key : {"chain", "bowling", "tutorial", "no_such_key"})
        gcServices::editionFlag (key);
    for (const char* key : {"company", "product", "gameplay_settings", "inapp", "scenes", "no_such_key"})
        gcServices::editionText (key);
    gcServices::hasInappConfig ();
    gcServices::getUserDataFolder ();
}

void readEditions (const std::string& bytes)
{
    write (g_resources / kOther / "editions.plist", bytes);
    mount ();
    ZCConfig editions;
    if (editions.load (kEditions, nullptr))
    {
        std::vector<std::string> names;
        for (const auto& entry : editions.all.dict)
            if (names.size () < kMaxEditions)
                names.push_back (entry.first);
        for (const std::string& name : names)
            selectEdition (editions, name.c_str ());
        for (const char* name : kDataSetEditions)
            selectEdition (editions, name);
    }
    *gcServices::getEditionProperties () = ZEK::gPlist ();
    unmount ();
}
}

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    makeArgumentsAbsolute (argc, argv);
    std::string pattern = (fs::temp_directory_path () / "settings_fuzz_XXXXXX").string ();
    if (::mkdtemp (pattern.data ()) == nullptr)
        std::abort ();
    const fs::path root (pattern);
    g_folder = root;
    std::atexit ([] { fs::remove_all (g_folder); });
    g_resources = root / "Resources";
    fs::create_directories (g_resources / kOther);
    // The user-data folder is read once, when the file layer starts.
    setenv ("XDG_DATA_HOME", (root / "home").c_str (), 1);
    if (::chdir (root.c_str ()) != 0)
        std::abort ();
    ZCFileSystem::instance ();
    if (ZCFileSystem::instance ()->getAppDataDir () == nullptr)
        std::abort ();
    // The side bars' sprites name pictures that are not there: the default
    // texture stands in, as it does without a renderer.
    write (g_resources / kOther / "ears.xml",
           "<ears><ear_tile><FILE>data/share/main/other ear_tile.png</FILE></ear_tile>"
           "<ear_line><FILE>data/share/main/other ear_line.png</FILE></ear_line></ears>");
    write (g_resources / kOther / "cards_faces.xml", "<faces><face id=\"0\" file=\"faces0\"/></faces>");
    // The main repository mounts only with a file of its own.
    write (g_resources / "game.plist", kDefaults);
    // An unknown edition's message goes nowhere.
    os::setMessageSink ([] (const char*, const char*, bool) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string bytes (reinterpret_cast<const char*> (data) + 1, size - 1);
    if ((data[0] & 1) == 0)
        readSettings (bytes);
    else
        readEditions (bytes);
    return 0;
}
