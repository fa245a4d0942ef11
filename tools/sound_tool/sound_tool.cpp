// sound_tool: plays sound resources through the engine's own repository and
// sound device, to hear them and to check that each decodes and ends.
//
//   sound_tool play [--password TEXT] [--mount GROUP]... [--together]
//                   (--whole NAME | --stream NAME)...
//
// Run from the folder that holds Resources/. The main repository is mounted
// first, then each GROUP in order (TEXT is the archive password of their
// entries). Each NAME is acquired, decoded whole or streamed, and described
// on stdout; then they play one after the other (all at once with
// --together), each until it has stopped by itself, while a sound thread
// updates them every 10 ms.
//
// Exit status: 0 success; 1 wrong usage; 2 a sound that cannot be loaded;
// 3 no sound device; 4 a sound still playing after 60 s.
//
//   sound_tool list SOUND.xml [--load]
//
// Lists a sound description's groups and entries (see list.cpp).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/file_system.h"
#include "engine/io/repository.h"
#include "engine/media/sound.h"
#include "engine/media/sound_device.h"
#include "engine/platform/application.h"
#include "engine/shell/thread.h"
#include "tools/sound_tool/list.h"

namespace
{
constexpr int kUsageStatus = 1;
constexpr int kCannotLoad = 2;
constexpr int kNoDevice = 3;
constexpr int kStillPlaying = 4;
constexpr double kPlayLimit = 60.0; // seconds one wait may take

const char* const kUsage =
    "usage: sound_tool play [--password TEXT] [--mount GROUP]... [--together]\n"
    "                       (--whole NAME | --stream NAME)...\n"
    "       sound_tool list SOUND.xml [--load]\n";

struct Request
{
    std::string name;
    bool whole = false;
    ZCSound* sound = nullptr;
};

struct Options
{
    std::string password;
    std::vector<std::string> groups;
    bool together = false;
    std::vector<Request> sounds;
};

int usage ()
{
    std::fputs (kUsage, stderr);
    return kUsageStatus;
}

bool parse (int argc, char** argv, Options& options)
{
    for (int i = 0; i < argc; ++i)
    {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--together")
            options.together = true;
        else if (arg == "--password" && hasValue)
            options.password = argv[++i];
        else if (arg == "--mount" && hasValue)
            options.groups.push_back (argv[++i]);
        else if ((arg == "--whole" || arg == "--stream") && hasValue)
            options.sounds.push_back ({argv[++i], arg == "--whole", nullptr});
        else
            return false;
    }
    return !options.sounds.empty ();
}

// Waits until none of sounds plays; false when that takes too long.
bool waitUntilStopped (const std::vector<ZCSound*>& sounds)
{
    auto start = std::chrono::steady_clock::now ();
    for (;;)
    {
        bool anyPlaying = false;
        for (ZCSound* sound : sounds)
            anyPlaying = anyPlaying || sound->playing;
        if (!anyPlaying)
            return true;
        if (std::chrono::duration<double> (std::chrono::steady_clock::now () - start).count () > kPlayLimit)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
}

int play (Options& options)
{
    ZCSoundDevice device;
    if (device.open () != 1)
    {
        std::fputs ("sound_tool: no sound device\n", stderr);
        return kNoDevice;
    }
    ZCFileSystem::instance ();
    g_soundDevice = &device;
    ZCThread* soundThread = ZCThread::start (&ZCApplication::soundThreadMain, nullptr);

    ZCResourceRepository repository;
    repository.archivePassword = options.password;
    repository.load ("");
    for (const std::string& group : options.groups)
        if (repository.load (group.c_str ()) != 1)
            std::fprintf (stderr, "sound_tool: cannot mount group: %s\n", group.c_str ());

    int status = 0;
    for (Request& request : options.sounds)
    {
        request.sound = repository.acquireSound (request.name.c_str (), 1, request.whole);
        if (!request.sound)
        {
            std::fprintf (stderr, "cannot load sound: %s\n", request.name.c_str ());
            status = kCannotLoad;
            break;
        }
        std::printf ("%s: %d channel(s), %d Hz, %s\n", request.name.c_str (), request.sound->getChannels (),
                     request.sound->getSampleRate (), request.whole ? "whole" : "streamed");
    }
    std::fflush (stdout);

    if (status == 0)
    {
        std::vector<ZCSound*> all;
        for (Request& request : options.sounds)
        {
            request.sound->restart ();
            if (options.together)
                all.push_back (request.sound);
            else if (!waitUntilStopped ({request.sound}))
            {
                status = kStillPlaying;
                break;
            }
        }
        if (options.together && !waitUntilStopped (all))
            status = kStillPlaying;
    }
    if (status == kStillPlaying)
        std::fputs ("sound_tool: a sound is still playing after 60 s\n", stderr);

    for (Request& request : options.sounds)
        if (request.sound)
            repository.release (request.sound);
    repository.collectGarbage ();
    for (auto group = options.groups.rbegin (); group != options.groups.rend (); ++group)
        repository.unload (group->c_str ());
    repository.unload ("");

    if (soundThread)
        soundThread->kill ();
    g_soundDevice = nullptr;
    device.close ();
    return status;
}
}

int main (int argc, char** argv)
{
    if (argc >= 2 && std::strcmp (argv[1], "list") == 0)
        return runList (argc - 2, argv + 2);
    if (argc < 2 || std::strcmp (argv[1], "play") != 0)
        return usage ();
    Options options;
    if (!parse (argc - 2, argv + 2, options))
        return usage ();
    return play (options);
}
