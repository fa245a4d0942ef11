// Players described as plain data, for the profile, save-file and tool tests:
// the same description makes a gPlayer_Solitaire, composes its save-file
// record byte by byte, and checks a loaded player field by field.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/plist.h"
#include "game/cards/player_solitaire.h"

namespace players
{
// One level record as plain data. The tests' brace literals fill these structs by position, so the
// fields must keep their order: {1, {3, 4}} is an open level with two values.
struct Level
{
    uint8_t open = 1;
    std::vector<int32_t> values;
};

struct Pack
{
    std::string name;
    int32_t lastLevel = -1;
    std::vector<Level> levels;
};

struct Player
{
    std::string name;
    float sound = 50.0f;
    float music = 50.0f;
    uint8_t tutorial = 0;
    uint8_t cursor = 1;
    std::map<std::string, int> items;
    std::map<std::string, int> counters; // over the defaults
    int32_t difficulty = 0;
    std::vector<Pack> easy;
    std::vector<Pack> hard;
};

// Brings in an empty easy level, a closed hard level and a last level other than -1. The object is
// static, so the returned reference stays valid after the call.
inline const Player& anna ()
{
    static const Player p {"Anna", 50.0f, 40.5f, 1, 1, {{"hint", 3}, {"magnet", 1}},
                           {{"player_money", 120}, {"player_faces_id", 1}}, 0,
                           {{"Pack01", -1, {{1, {3}}, {1, {2, 4}}, {1, {}}}}},
                           {{"Pack01", 1, {{1, {10}}, {0, {}}}}}};
    return p;
}

// Complements the other sample: no items, so a count of 0; the hard list as the current one; and
// 0.1f, which has no exact binary value and so shows up rounding on the way through the file.
inline const Player& bo ()
{
    static const Player p {"Bo", 0.1f, 100.0f, 0, 0, {}, {{"player_undo_amount", 5}}, 1,
                           {{"Pack01", -1, {{1, {}}}}, {"Pack02", -1, {{1, {7, 3}}, {1, {5}}}}},
                           {{"Pack02", 0, {{1, {1}}}}}};
    return p;
}

// Starts from the counters of a newly made gPlayer_Solitaire and lays the description's over them,
// so a sample names just those that matter to it. With player_money 120 listed, the unnamed
// defaults stay as they are.
inline ZEK::gPlist countersOf (const Player& p)
{
    gPlayer_Solitaire defaults;
    ZEK::gPlist list;
    list.dict = defaults.properties.dict;
    for (const auto& [key, value] : p.counters)
        list.setInt (key.c_str (), value);
    return list;
}

// Fills the fields directly rather than through openPack or openNextLevel, so a test can describe
// a closed level or a last_level beyond the stored levels.
inline gPackProgress packOf (const Pack& data)
{
    gPackProgress pack;
    pack.name = data.name;
    pack.last_level = data.lastLevel;
    for (const Level& l : data.levels)
    {
        gLevelInfo level;
        level.is_open = l.open;
        level.values = l.values;
        pack.levels.push_back (level);
    }
    return pack;
}

// Returns a new player that the caller has to delete or hand on. The properties are replaced
// whole, so the defaults have to come in through countersOf.
inline gPlayer_Solitaire* make (const Player& p)
{
    auto* player = new gPlayer_Solitaire;
    player->setName (pugi::as_wide (p.name));
    player->sound_volume = p.sound;
    player->music_volume = p.music;
    player->passed_tutorial = p.tutorial;
    player->game_cursor = p.cursor;
    player->items = p.items;
    player->properties.dict = countersOf (p).dict;
    player->setDifficulty (p.difficulty);
    for (const Pack& pack : p.easy)
        player->packs_easy.push_back (packOf (pack));
    for (const Pack& pack : p.hard)
        player->packs_hard.push_back (packOf (pack));
    return player;
}

// The save file written by hand from its byte layout. Every count field's
// offset is kept, for the damage tests.
struct Composer
{
    std::string bytes;
    // Filled by count alone. The lengths that text writes are not in here, so damage at these
    // offsets hits the numbers of players, items, packs, levels and values.
    std::vector<size_t> countOffsets;
    std::vector<size_t> propertiesOffsets; // of each u32 properties length

    void u8 (uint8_t v) { bytes.push_back (static_cast<char> (v)); }
    // Lowest byte first, whatever the machine's own order: 258 gives 02 01 00 00.
    void u32 (uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back (static_cast<char> (v >> (8 * i)));
    }
    void i32 (int32_t v) { u32 (static_cast<uint32_t> (v)); }
    // Writes the float's bit pattern; a cast to uint32_t would convert the value and lose its
    // fraction.
    void f32 (float f)
    {
        uint32_t u;
        std::memcpy (&u, &f, 4);
        u32 (u);
    }
    void text (const std::string& s)
    {
        u32 (static_cast<uint32_t> (s.size ()));
        bytes += s;
    }
    void count (uint32_t n)
    {
        // Noted before the write, so it is the offset of the field's first byte.
        countOffsets.push_back (bytes.size ());
        u32 (n);
    }
    // Through the binary list writer, with its length in front.
    void counters (const ZEK::gPlist& list)
    {
        propertiesOffsets.push_back (bytes.size ());
        std::ostringstream out;
        Plist::writeBinaryWithLength (out, ZEK::gAny (list.dict));
        bytes += out.str ();
    }
    void pack (const Pack& p)
    {
        text (p.name);
        i32 (p.lastLevel);
        count (static_cast<uint32_t> (p.levels.size ()));
        for (const Level& l : p.levels)
        {
            u8 (l.open);
            count (static_cast<uint32_t> (l.values.size ()));
            for (int32_t v : l.values)
                i32 (v);
        }
    }
    // The order of these calls is the file layout. The list is a separate argument so that a test
    // can write counters a Player cannot describe, such as a string in place of a number.
    void player (const Player& p, const ZEK::gPlist& list)
    {
        text (p.name);
        f32 (p.sound);
        f32 (p.music);
        u8 (p.tutorial);
        u8 (p.cursor);
        count (static_cast<uint32_t> (p.items.size ()));
        for (const auto& [name, n] : p.items)
        {
            text (name);
            i32 (n);
        }
        counters (list);
        i32 (p.difficulty);
        count (static_cast<uint32_t> (p.easy.size ()));
        for (const Pack& pack : p.easy)
            this->pack (pack);
        count (static_cast<uint32_t> (p.hard.size ()));
        for (const Pack& pack : p.hard)
            this->pack (pack);
    }
    void player (const Player& p) { player (p, countersOf (p)); }
    // hasCurrent, the current name when given, the count; the records follow.
    void header (const char* currentName, uint32_t playerCount)
    {
        // Without a current name the 0 byte is followed directly by the count, with no empty text
        // between. Nothing here compares playerCount with the records added later.
        u8 (currentName ? 1 : 0);
        if (currentName)
            text (currentName);
        count (playerCount);
    }
    void endMark () { u8 (0x0A); }
};

// Anna (current) and Bo, with the end mark.
inline Composer golden ()
{
    Composer c;
    c.header ("Anna", 2);
    c.player (anna ());
    c.player (bo ());
    c.endMark ();
    return c;
}

inline void expectPack (const gPackProgress& pack, const Pack& data)
{
    EXPECT_EQ (pack.name, data.name);
    EXPECT_EQ (pack.last_level, data.lastLevel);
    ASSERT_EQ (pack.levels.size (), data.levels.size ()) << data.name;
    for (size_t i = 0; i < data.levels.size (); ++i)
    {
        EXPECT_EQ (pack.levels[i].is_open, data.levels[i].open) << data.name << " level " << i;
        EXPECT_EQ (pack.levels[i].values, data.levels[i].values) << data.name << " level " << i;
    }
}

inline void expectPlayer (const ZCPlayer* base, const Player& p)
{
    // A null base casts to null too, so a player that was not found fails here instead of being
    // dereferenced below.
    auto* player = dynamic_cast<const gPlayer_Solitaire*> (base);
    ASSERT_NE (player, nullptr) << p.name;
    SCOPED_TRACE (p.name);
    EXPECT_EQ (player->getNameUtf8 (), p.name);
    EXPECT_EQ (player->sound_volume, p.sound);
    EXPECT_EQ (player->music_volume, p.music);
    EXPECT_EQ (player->passed_tutorial, p.tutorial);
    EXPECT_EQ (player->game_cursor, p.cursor);
    EXPECT_EQ (player->items, p.items);
    const ZEK::gPlist expected = countersOf (p);
    // The loop looks up just the expected keys; the size is what reveals an additional one.
    EXPECT_EQ (player->properties.dict.size (), expected.dict.size ());
    for (const auto& [key, value] : expected.dict)
        EXPECT_EQ (player->getProperty (key.c_str ()), ZEK::gAnyCast<int> (value)) << key;
    EXPECT_EQ (player->getDifficulty (), p.difficulty);
    // The pointer has to lead into this same player, not into the lists of another object.
    EXPECT_EQ (player->currentList, p.difficulty ? &player->packs_hard : &player->packs_easy);
    ASSERT_EQ (player->packs_easy.size (), p.easy.size ());
    for (size_t i = 0; i < p.easy.size (); ++i)
        expectPack (player->packs_easy[i], p.easy[i]);
    ASSERT_EQ (player->packs_hard.size (), p.hard.size ());
    for (size_t i = 0; i < p.hard.size (); ++i)
        expectPack (player->packs_hard[i], p.hard[i]);
}

// A fresh folder under the test's application-data folder, removed afterwards.
class TempFolder
{
public:
    TempFolder ()
    {
        const char* home = std::getenv ("XDG_DATA_HOME");
        std::filesystem::path base = home && *home ? home : std::filesystem::temp_directory_path ().string ();
        std::filesystem::create_directories (base);
        std::string pattern = (base / "players_XXXXXX").string ();
        // mkdtemp writes the unique letters over the X's in pattern itself, so pattern holds the
        // folder's real name afterwards.
        path = mkdtemp (pattern.data ()) ? pattern : std::string ();
    }
    ~TempFolder ()
    {
        // With an error code a failed removal is not thrown, which in a destructor would end the
        // program.
        std::error_code error;
        std::filesystem::remove_all (path, error);
    }
    std::string file (const std::string& name) const { return path + "/" + name; }

    std::string path;
};

inline std::string readBytes (const std::string& path)
{
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in (path, std::ios::binary);
    return std::string (std::istreambuf_iterator<char> (in), {});
}

inline void writeBytes (const std::string& path, const std::string& bytes)
{
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out.write (bytes.data (), static_cast<std::streamsize> (bytes.size ()));
}
}
