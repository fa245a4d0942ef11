// Any bytes as the players' save file: the reader must refuse a damaged file
// without reading outside it, trusting its counts or leaking the players it
// read so far. A file that loads is saved again, and what the save writes
// must load too; saved once more it must come out byte for byte the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "game/cards/player.h"
#include "game/cards/player_list.h"

namespace
{
// $TMPDIR when set (fuzz/run.sh points it at a memory file system), else /tmp.
std::string temporaryFolder ()
{
    const char* folder = std::getenv ("TMPDIR");
    return folder && folder[0] ? folder : "/tmp";
}

std::string g_base;    // made once, removed at exit
std::string g_read;    // holds the input as players.save
std::string g_written; // where a list that loaded is saved

void removeFolders ()
{
    std::error_code error;
    std::filesystem::remove_all (g_base, error);
}

std::string readSave (const std::string& folder)
{
    std::ifstream in (folder + "/players.save", std::ios::binary);
    return std::string (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char> ());
}

// Saves list into g_written; any failure there is the writer's fault.
std::string saveWritten (ZCPlayerList& list)
{
    // The fsync only costs time here: nothing is to survive a power cut.
    list.syncOnSave = false;
    if (!list.save (g_written))
        std::abort ();
    return readSave (g_written);
}

std::wstring currentName (const ZCPlayerList& list)
{
    return list.current ? list.current->name : std::wstring ();
}
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    std::string pattern = temporaryFolder () + "/zc_players_fuzz_XXXXXX";
    if (!mkdtemp (pattern.data ()))
        std::abort ();
    g_base = pattern;
    g_read = g_base + "/read";
    g_written = g_base + "/written";
    std::error_code error;
    if (!std::filesystem::create_directory (g_read, error) || !std::filesystem::create_directory (g_written, error))
        std::abort ();
    std::atexit (removeFolders);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen ((g_read + "/players.save").c_str (), "wb");
    if (!file)
        std::abort ();
    if (size)
        std::fwrite (data, 1, size, file);
    if (std::fclose (file) != 0)
        std::abort ();

    ZCPlayerList list;
    if (!list.load (g_read, ""))
    {
        // All or nothing: a refused file adds no player.
        if (list.getCount () != 0 || list.current)
            std::abort ();
        return 0;
    }
    const std::string written = saveWritten (list);

    ZCPlayerList again;
    if (!again.load (g_written, ""))
        std::abort ();
    if (again.getCount () != list.getCount () || again.getNames () != list.getNames ()
        || currentName (again) != currentName (list))
        std::abort ();
    if (saveWritten (again) != written)
        std::abort ();
    return 0;
}
