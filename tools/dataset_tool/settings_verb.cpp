/*
 * Turns the arguments into a folder and a desktop size, opens the headless engine there, mounts
 * the start-up groups and runs the services' two steps, init and then the resource list. Only when
 * both succeed does print write the records, which it reads back from gcServices and g_app, the
 * state the two functions share. A failed step sets the exit status and still goes through the
 * teardown at the end.
 */
#include "tools/dataset_tool/settings_verb.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/io/repository.h"
#include "engine/media/mesh.h"
#include "engine/os/video.h"
#include "engine/platform/application.h"
#include "engine/shell/framework_state.h"
#include "game/app/services.h"
#include "tools/common/headless/game_files.h"
#include "tools/common/headless/headless_engine.h"
#include "tools/common/tool_cli.h"
#include "tools/dataset_tool/verb_setup.h"

namespace
{
const char kUsage[] = "usage: dataset_tool settings DIR [--desktop W H]\n";
// Indexed by a draw's hot spot, so the order is the numbering: 0 is HS_UL, 4 HS_MID, 8 HS_DR. The
// bound of 9 in print must follow the length of this table.
const char* const kHotSpots[] = {"HS_UL", "HS_MU", "HS_UR", "HS_ML", "HS_MID", "HS_MR", "HS_DL", "HS_MD", "HS_DR"};

// A positive decimal size.
bool parseSize (const char* text, int& value)
{
    // strtol leaves end at the first character it did not read: "12x" stops at the x and is
    // refused, and text without digits leaves end == text.
    char* end = nullptr;
    const long number = std::strtol (text, &end, 10);
    // A number too large for long comes back as LONG_MAX and fails the upper bound, which also
    // keeps the cast to int exact.
    if (end == text || *end != '\0' || number <= 0 || number > 1000000)
        return false;
    value = static_cast<int> (number);
    return true;
}

void print ()
{
    ZEK::gPlist* settings = gcServices::getSettings ();
    VerbLine ("settings")
        .text ("lang", gcServices::getDefaultLanguage ())
        .text ("edition", settings->has ("edition") ? settings->getString ("edition") : std::string ())
        .number ("chain", gcServices::getChainVariant ())
        .flag ("first_run", gcServices::isFirstRun ())
        .flag ("fullscreen", gcServices::isFullscreen ())
        .text ("player_hash", gcServices::getPlayerHash ())
        .print ();
    VerbLine ("folder").text ("path", gcServices::getUserDataFolder ()).print ();
    for (const std::string& name : gcServices::getMountedFolders ())
        VerbLine ("mounted").text ("name", name).print ();
    VerbLine ("language").text ("folder", gcServices::getLanguageFolder ()).print ();
    for (const auto& [id, file] : gcServices::getCardFaces ())
        VerbLine ("face").number ("id", id).text ("file", file).print ();
    VerbLine ("display")
        .number ("width", g_app->screenSize.x)
        .number ("height", g_app->screenSize.y)
        .flag ("left_right", gcServices::hasSideBarsLeftRight ())
        .flag ("top_bottom", gcServices::hasSideBarsTopBottom ())
        .print ();
    // A hot spot outside 0 to 8 prints as "-" instead of indexing past the table.
    for (const gcServices::SideBarDraw& draw : gcServices::sideBarDraws ())
        VerbLine ("bar")
            .text ("sprite", draw.sprite == gcServices::getEarTile () ? "tile" : "line")
            .text ("hot_spot", draw.hotSpot >= 0 && draw.hotSpot < 9 ? kHotSpots[draw.hotSpot] : "-")
            .number ("x", draw.x)
            .number ("y", draw.y)
            .number ("width", draw.width)
            .number ("height", draw.height)
            .print ();
}
}

int runSettings (int argc, char** argv)
{
    std::string dir;
    int width = 0, height = 0;
    bool desktopGiven = false;
    for (int i = 0; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--desktop")
        {
            // Both sizes must follow the option: with argc 4 and --desktop at 1, i + 2 is 3, the
            // last argument, and passes.
            if (desktopGiven || i + 2 >= argc || !parseSize (argv[i + 1], width) || !parseSize (argv[i + 2], height))
                return ZEK::toolUsage (kUsage);
            desktopGiven = true;
            i += 2;
        }
        else if (arg.size () > 1 && arg[0] == '-')
            return ZEK::toolUsage (kUsage);
        else if (dir.empty () && !arg.empty ())
            dir = arg;
        else
            return ZEK::toolUsage (kUsage);
    }
    // An empty argument was already refused in the loop, so this catches a command line without a
    // folder.
    if (dir.empty ())
        return ZEK::toolUsage (kUsage);
    // The display is asked only when no size was given; if it has none to offer, both values are
    // replaced together.
    if (!desktopGiven && !os::desktopSize (width, height))
    {
        width = gcServices::designWidth;
        height = gcServices::designHeight;
    }

    HeadlessEngine engine;
    std::string why;
    if (!engine.open (dir, why))
    {
        std::fprintf (stderr, "dataset_tool settings: %s: %s\n", dir.c_str (), why.c_str ());
        return 1;
    }
    // The framework object without its platform objects: the desktop only.
    g_app = ZCApplication::instance ();
    // Set before the services start; print reads the size back from here for the display line.
    g_app->screenSize = ZS_POINTi (width, height);
    g_repository->load ("");
    for (const char* group : dataset::kStartGroups)
        g_repository->load (group);

    int status = 0;
    if (!gcServices::init (dataset::kSettings))
    {
        std::fprintf (stderr, "dataset_tool settings: init (\"%s\") answered false\n", dataset::kSettings);
        status = 1;
    }
    else if (!gcServices::loadResourceList (dataset::kResourceList))
    {
        std::fprintf (stderr, "dataset_tool settings: loadResourceList (\"%s\") answered false\n",
                      dataset::kResourceList);
        status = 1;
    }
    else
        print ();
    // Reached after success and after either failed step alike, with g_app still set while the
    // services shut down.
    gcServices::unmountResources ();
    gcServices::shutdown ();
    g_app = nullptr;
    return status;
}
