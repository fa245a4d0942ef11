// sound_tool list SOUND.xml [--load]
//
// Reads the element "sound" of SOUND.xml with the engine's sound manager and
// prints, in the manager's order,
//   group NAME
//   entry GROUP NAME path=P streamed=0|1 looped=0|1 buffers=N [sound=none|whole|stream]
// With --load (run from the folder that holds Resources/) the sound device is
// opened, the resources folder and every group that a two-word path names are
// mounted, each group's sounds are loaded and every entry says what it got.
//
// Exit status: 0; 1 wrong usage; 2 an unparsable file, no "sound" element, or
// no sound device with --load.
#include "tools/sound_tool/list.h"
#include "tools/sound_tool/sound_report.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "engine/io/file_system.h"
#include "engine/io/repository.h"
#include "engine/media/sound.h"
#include "engine/media/sound_device.h"
#include "engine/media/sound_manager.h"
#include "engine/platform/application.h"

namespace
{
constexpr int kUsageStatus = 1;
constexpr int kBadInput = 2;

void print (ZCSoundManager& manager, bool loaded)
{
    for (auto& [groupName, group] : manager.groups)
    {
        std::printf ("group %s\n", groupName.c_str ());
        for (auto& [name, entry] : group->entries)
        {
            std::printf ("entry %s %s path=%s streamed=%d looped=%d buffers=%d", groupName.c_str (), name.c_str (),
                         entry->path.c_str (), entry->streamed ? 1 : 0, entry->looped ? 1 : 0, entry->bufferCount);
            if (loaded)
                std::printf (" sound=%s", soundKind (*entry));
            std::printf ("\n");
        }
    }
}

// Loads every group's sounds as the game does, prints, and gives everything
// back: 0, or kBadInput without a sound device.
int loadAndPrint (ZCSoundManager& manager)
{
    ZCSoundDevice device;
    if (device.open () != 1)
    {
        std::fputs ("sound_tool: no sound device\n", stderr);
        return kBadInput;
    }
    ZCFileSystem::instance ();
    ZCResourceRepository repository;
    g_soundDevice = &device;
    g_repository = &repository;

    // The folders and archives that "group entry" paths name, each mounted once.
    std::set<std::string> mounts;
    for (auto& [groupName, group] : manager.groups)
        for (auto& [name, entry] : group->entries)
            if (size_t blank = entry->path.find (' '); blank != std::string::npos && blank > 0)
                mounts.insert (entry->path.substr (0, blank));
    repository.load ("");
    for (const std::string& mount : mounts)
        repository.load (mount.c_str ()); // a missing one leaves its entries without a sound

    loadAllGroups (manager);
    print (manager, true);

    releaseAllGroups (manager);
    repository.collectGarbage ();
    for (auto mount = mounts.rbegin (); mount != mounts.rend (); ++mount)
        repository.unload (mount->c_str ());
    repository.unload ("");
    g_repository = nullptr;
    g_soundDevice = nullptr;
    device.close ();
    return 0;
}
}

int runList (int argc, char** argv)
{
    const char* file = nullptr;
    bool load = false;
    bool wrong = false;
    for (int i = 0; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--load") == 0)
            load = true;
        else if (!file && argv[i][0] != '-')
            file = argv[i];
        else
            wrong = true;
    }
    if (!file || wrong)
    {
        std::fputs ("usage: sound_tool list SOUND.xml [--load]\n", stderr);
        return kUsageStatus;
    }

    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_file (file);
    if (!parsed)
    {
        std::fprintf (stderr, "sound_tool: %s: %s\n", file, parsed.description ());
        return kBadInput;
    }
    pugi::xml_node soundElement = document.child ("sound");
    if (!soundElement)
    {
        std::fprintf (stderr, "sound_tool: %s: no \"sound\" element\n", file);
        return kBadInput;
    }

    ZCSoundManager manager;
    manager.load (soundElement);
    if (!load)
    {
        print (manager, false);
        return 0;
    }
    return loadAndPrint (manager);
}
