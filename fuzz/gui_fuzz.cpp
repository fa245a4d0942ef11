// Any bytes as a description of the user interface, on the game's own data
// set (the fuzz build's run folder) and services, drawn on the recording
// device. The first input byte picks what the rest is (its value modulo 3;
// the seeds use the digits 0 to 2):
//   0  a GUI description: built into a container by loadGui (the document
//      element as the elements' parent, or, when the first byte is 128 or
//      more, its child sets by name), localised with strings.xml, then
//      updated and drawn for a few frames
//   1  a window description, made as the game's main window manager makes
//      it (the creator registry, then the game's factory) and localised
//   2  a HUD window description, made as the HUD's manager makes it
// The windows are shown, updated and drawn for a few frames, hidden and
// deleted with their manager. The managers read a description through the
// repository and end the process on one that does not read, as the game
// does on its own files, and so do the windows on a grid layout ("file") they
// name: the harness reads the input first, as the repository reads it (which
// unpacks a packed file), and hands on only what reads and names only
// descriptions that read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <pugixml.hpp>

#include "engine/data/text_table.h"
#include "engine/gpu/recording_device.h"
#include "engine/media/font_library.h"
#include "engine/media/particle_library.h"
#include "engine/os/message_box.h"
#include "engine/platform/application.h"
#include "engine/services/store_items.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/gui_loader.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/window.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/services.h"
#include "game/app/window_factory.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/player_solitaire.h"
#include "game/hud/hud_manager.h"
#include "tools/common/headless/game_files.h"
#include "tools/common/headless/game_resources.h"
#include "tools/common/headless/headless_engine.h"
#include "tools/common/headless/xml_resource.h"
#include "fuzz/absolute_arguments.h"

#ifndef ZC_FUZZ_RUN_DIR
#error "ZC_FUZZ_RUN_DIR names the run folder whose Resources the harness reads"
#endif

namespace
{
namespace fs = std::filesystem;

// The harness's folder, removed at exit.
fs::path g_folder;

constexpr int kFrames = 4;
constexpr float kFrameTime = 1.0f / 60.0f;
// The group the input is written to, beside the data set's files.
const char kGroup[] = "fuzz_gui";
const char kWindowFile[] = "fuzz_gui window.xml";

HeadlessEngine* g_engine = nullptr;
gPlayer_Solitaire* g_player = nullptr;
fs::path g_inputFile;

void fail (const char* what)
{
    std::fprintf (stderr, "gui_fuzz: %s\n", what);
    std::abort ();
}

// The device records every call; each input starts with an empty record.
void clearDeviceLog ()
{
    if (auto* device = dynamic_cast<RecordingDevice*> (g_engine->renderer->getDevice ()))
        device->clearLog ();
}

void frame (void (*draw) (void*), void* context)
{
    g_engine->renderer->beginFrame ();
    draw (context);
    g_engine->renderer->endFrame ();
}

void readGui (const pugi::xml_document& document, bool bySet)
{
    ZEK::ZC_GUI_CONTAINER container;
    ZEK::loadGui (&container, document.document_element (), bySet ? "main" : nullptr);
    ZEK::localizeGui (container.root, gcServices::getTextTable ());
    container.restoreResources ();
    for (int i = 0; i < kFrames; ++i)
    {
        container.update ();
        frame ([] (void* c) { static_cast<ZEK::ZC_GUI_CONTAINER*> (c)->draw (); }, &container);
    }
    container.releaseResources ();
}

bool endsWith (const std::string& text, const std::string& tail)
{
    return text.size () >= tail.size () && text.compare (text.size () - tail.size (), tail.size (), tail) == 0;
}

// Every "file" attribute, and every attribute that names an XML file,
// names a description the repository reads.
bool namesOnlyReadableDescriptions (const pugi::xml_node& node)
{
    for (const pugi::xml_attribute& attribute : node.attributes ())
    {
        const std::string value = attribute.value ();
        if (std::string (attribute.name ()) != "file" && !endsWith (value, ".xml"))
            continue;
        pugi::xml_document* named = g_repository->acquireXml (value.c_str ());
        if (!named)
            return false;
        g_repository->release (named);
    }
    for (const pugi::xml_node& child : node.children ())
        if (!namesOnlyReadableDescriptions (child))
            return false;
    return true;
}

void runWindow (ZCWindowManager& manager)
{
    g_repository->unload (kGroup);
    if (g_repository->load (kGroup) != 1)
        fail ("the input's group does not mount");
    // What the manager will read: the repository's reading of the file
    // (which may unpack it) must give a document too.
    pugi::xml_document* document = g_repository->acquireXml (kWindowFile);
    const bool readable = document && namesOnlyReadableDescriptions (*document);
    if (document)
        g_repository->release (document);
    if (!readable)
    {
        g_repository->unload (kGroup);
        g_repository->collectGarbage ();
        return;
    }
    ZCWindow* window = manager.loadWindow (kWindowFile);
    if (window)
    {
        const std::string name = window->getName ();
        manager.show (name, true);
        for (int i = 0; i < kFrames; ++i)
        {
            manager.update ();
            frame ([] (void* m) { static_cast<ZCWindowManager*> (m)->draw (); }, &manager);
        }
        manager.hide (name, true);
        manager.update ();
        manager.unloadAllResources (true);
    }
    manager.deleteAllWindows ();
    g_repository->unload (kGroup);
    g_repository->collectGarbage ();
}

void mirrorResources (const fs::path& from, const fs::path& to)
{
    fs::create_directories (to);
    for (const fs::directory_entry& entry : fs::directory_iterator (from))
        fs::create_symlink (entry.path (), to / entry.path ().filename ());
}
}

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv)
{
    makeArgumentsAbsolute (argc, argv);
    setenv ("ALSOFT_DRIVERS", "null", 0);
    // Messages go to the log, never to a dialog.
    os::setMessageSink ([] (const char* caption, const char* text, bool) {
        std::fprintf (stderr, "message: %s: %s\n", caption, text);
    });
    // A folder of the harness's own: the data set's files by links, a group
    // for the input, and a user-data folder, so that nothing of the build's
    // run folder or the user's is written.
    std::string pattern = (fs::temp_directory_path () / "gui_fuzz_XXXXXX").string ();
    if (::mkdtemp (pattern.data ()) == nullptr)
        fail ("no temporary folder");
    const fs::path root (pattern);
    g_folder = root;
    std::atexit ([] { fs::remove_all (g_folder); });
    mirrorResources (fs::path (ZC_FUZZ_RUN_DIR) / "Resources", root / "Resources");
    fs::create_directories (root / "Resources" / kGroup);
    g_inputFile = root / "Resources" / kGroup / "window.xml";
    std::ofstream (g_inputFile) << "<window/>";
    setenv ("XDG_DATA_HOME", (root / "home").c_str (), 1);

    g_engine = new HeadlessEngine;
    std::string why;
    if (!g_engine->open (root.string (), why))
        fail (why.c_str ());
    g_frameTime = kFrameTime;
    g_app = ZCApplication::instance ();
    g_app->screenSize = ZS_POINTi (gcServices::designWidth, gcServices::designHeight);
    StartupSettings settings;
    if (!mountStartupResources (settings, why))
        fail (why.c_str ());
    if (!gcServices::init (dataset::kSettings))
        fail ("the services do not start");
    {
        XmlResource strings ("strings.xml");
        if (!strings.document)
            fail ("no strings.xml");
        gcServices::getTextTable ()->load (*strings.document, 1, 2);
    }
    {
        XmlResource fonts ("data/share/font fonts.xml");
        if (!fonts.document)
            fail ("no fonts.xml");
        gcServices::getFontLibrary ()->load (fonts.document->child ("fonts"));
    }
    {
        XmlResource effects ("data/share/fx fx.xml");
        if (effects.document)
            gcServices::getParticleLibrary ()->load (effects.root ());
    }
    {
        XmlResource shop ("data/share/main/other shop_items.xml");
        if (shop.document)
            gcServices::getGame ()->getStoreItems ()->load (shop.root ());
    }
    gcServices::getPackCatalogue ()->load ();
    // The windows show the current player's name and counters.
    g_player = new gPlayer_Solitaire;
    {
        XmlResource player (gcServices::editionText ("player"));
        if (player.document)
            g_player->loadFromXml (player.root ());
    }
    g_player->setName (L"Tester");
    gcServices::setCurrentPlayer (g_player);
    // The screens the windows open and close by name.
    gcServices::getWindowManager ()->loadWindowList (gcServices::editionText ("scenes"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    pugi::xml_document document;
    if (!document.load_buffer (data + 1, size - 1))
        return 0;
    clearDeviceLog ();
    const unsigned mode = data[0] % 3;
    if (mode == 0)
    {
        if (!namesOnlyReadableDescriptions (document))
            return 0;
        readGui (document, data[0] >= 128);
        return 0;
    }
    std::ofstream (g_inputFile, std::ios::binary | std::ios::trunc)
        .write (reinterpret_cast<const char*> (data + 1), std::streamsize (size - 1));
    if (mode == 1)
    {
        ZCWindowManager manager (&gameCreateWindow, gcServices::getTextTable ());
        runWindow (manager);
    }
    else
    {
        gcHUDManager manager (nullptr);
        runWindow (manager);
    }
    gcServices::getWindowManager ()->update ();
    return 0;
}
