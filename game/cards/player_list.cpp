#include "game/cards/player_list.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pugixml.hpp>

#include "engine/data/binary_file.h"
#include "game/cards/player_solitaire.h"

namespace
{
const char kFileName[] = "players.save";

std::string pathIn (const std::string& folder, const char* name)
{
    if (folder.empty () || folder.back () == '/')
        return folder + name;
    return folder + "/" + name;
}

// Anything at path, a dangling link included.
bool taken (const std::string& path)
{
    struct stat info;
    return ::lstat (path.c_str (), &info) == 0;
}

// The integrity text of a written save file; this platform has none.
std::string integrityText (const std::string&)
{
    return std::string ();
}

// The first free one of path.bak, path.bak.2, path.bak.3, ...
std::string backupName (const std::string& path)
{
    std::string name = path + ".bak";
    for (unsigned n = 2; taken (name); ++n)
        name = path + ".bak." + std::to_string (n);
    return name;
}

bool syncFile (const std::string& path)
{
    int fd = ::open (path.c_str (), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool synced = ::fsync (fd) == 0;
    return ::close (fd) == 0 && synced;
}
}

ZCPlayerList::~ZCPlayerList ()
{
    current = nullptr;
    for (ZCPlayer* player : players)
        delete player;
}

bool ZCPlayerList::addPlayer (ZCPlayer* player)
{
    if (!player || findPlayer (player->name))
        return false;
    players.push_back (player);
    if (players.size () == 1)
        current = player;
    return true;
}

bool ZCPlayerList::removePlayer (const std::wstring& name)
{
    auto it = std::find_if (players.begin (), players.end (), [&] (ZCPlayer* player) { return player->name == name; });
    if (it == players.end ())
        return false;
    ZCPlayer* player = *it;
    if (current == player)
        current = nullptr;
    players.erase (it);
    delete player;
    return true;
}

ZCPlayer* ZCPlayerList::findPlayer (const std::wstring& name) const
{
    for (ZCPlayer* player : players)
        if (player->name == name)
            return player;
    return nullptr;
}

bool ZCPlayerList::selectPlayer (ZCPlayer* player)
{
    return player && selectPlayerByName (player->name);
}

bool ZCPlayerList::selectPlayerByName (const std::wstring& name)
{
    ZCPlayer* player = findPlayer (name);
    if (!player)
        return false;
    current = player;
    return true;
}

std::vector<std::wstring> ZCPlayerList::getNames () const
{
    std::vector<std::wstring> names;
    for (const ZCPlayer* player : players)
        names.push_back (player->name);
    return names;
}

std::optional<std::string> ZCPlayerList::save (const std::string& folder)
{
    std::error_code error;
    if (!folder.empty ())
    {
        std::filesystem::create_directories (folder, error);
        if (error || !std::filesystem::is_directory (folder, error))
            return std::nullopt;
    }
    const std::string path = pathIn (folder, kFileName);
    const std::string temporary = path + ".tmp";

    // A stale temporary file would keep its tail: the stream does not truncate.
    ::unlink (temporary.c_str ());
    ZCBinaryFile file;
    if (!file.open (temporary.c_str ()))
        return std::nullopt;
    uint8_t hasCurrent = current ? 1 : 0;
    file.write8 (&hasCurrent);
    if (current)
        file.writeString (current->getNameUtf8 ());
    uint32_t count = static_cast<uint32_t> (players.size ());
    file.write32 (&count);
    for (const ZCPlayer* player : players)
        player->writeToStream (file);
    file.writeNewline ();
    bool written = file.stream.good () && (!syncOnSave || syncFile (temporary));
    file.close ();
    written = written && !file.stream.fail ();

    // The refused file is kept under a name of its own before the new one
    // takes its place, so that no profile is silently lost.
    if (written && keepRefusedFile && taken (path))
        written = ::rename (path.c_str (), backupName (path).c_str ()) == 0;
    if (written && keepRefusedFile)
        keepRefusedFile = false;
    if (written)
        written = ::rename (temporary.c_str (), path.c_str ()) == 0;
    if (!written)
    {
        ::unlink (temporary.c_str ());
        return std::nullopt;
    }
    return integrityText (path);
}

bool ZCPlayerList::load (const std::string& folder, const std::string& expected)
{
    const std::string path = pathIn (folder, kFileName);
    std::error_code error;
    if (!std::filesystem::exists (path, error))
        return false;
    // From here on a refusal keeps the file for the next save to back up.
    keepRefusedFile = true;
    if (!expected.empty () && expected != integrityText (path))
        return false;
    ZCBinaryFile file;
    if (!file.openRead (path.c_str ()))
        return false;

    // Everything is read into a list of our own first: a damaged file leaves
    // the players as they were. Records are read one by one, never sized by a
    // count from the file, and the first short read ends the load.
    uint8_t hasCurrent = 0;
    std::string currentName;
    uint32_t count = 0;
    file.read8 (&hasCurrent);
    if (hasCurrent == 1)
        file.readString (currentName);
    file.read32 (&count);
    if (file.failed ())
        return false;
    std::vector<std::unique_ptr<gPlayer_Solitaire>> loaded;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto player = std::make_unique<gPlayer_Solitaire> ();
        bool read = false;
        try
        {
            read = player->readFromStream (file);
        }
        catch (const std::exception&)
        {
            read = false;
        }
        if (!read)
            return false;
        loaded.push_back (std::move (player));
    }
    file.close ();
    keepRefusedFile = false;

    for (auto& player : loaded)
        if (addPlayer (player.get ()))
            player.release ();
    if (hasCurrent == 1)
        selectPlayerByName (pugi::as_wide (currentName));
    return true;
}
