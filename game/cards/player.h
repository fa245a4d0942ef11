// The engine's player profile: a name, the two volumes, the tutorial and
// cursor flags and the named item counts. The card game's profile
// (player_solitaire.h) builds on it; the player list owns and saves them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class ZCBinaryFile;
namespace pugi
{
class xml_node;
}

class ZCPlayer
{
public:
    ZCPlayer () = default;
    // Copies name, volumes, both flags and items.
    ZCPlayer (const ZCPlayer& other) = default;
    ZCPlayer& operator= (const ZCPlayer& other) = default;
    virtual ~ZCPlayer () = default;

    // Attributes "name", "sound_volume", "music_volume", "passed_tutorial",
    // "game_cursor" (each absent one reads as 0 or the empty name) and the
    // "item" children of "playeritems" (attributes "name", "count"), added to
    // items. False for an empty node.
    virtual bool loadFromXml (pugi::xml_node node);
    // The same form: the five attributes and "playeritems".
    virtual bool saveToXml (pugi::xml_node node) const;
    // The first seven fields of the save file's player record. False on a
    // short read (the fields then hold what was read).
    virtual bool readFromStream (ZCBinaryFile& file);
    virtual bool writeToStream (ZCBinaryFile& file) const;

    void setName (const std::wstring& text) { name = text; }
    const std::wstring& getName () const { return name; }
    std::string getNameUtf8 () const;
    float getSoundVolume () const { return sound_volume; }
    void setSoundVolume (float volume) { sound_volume = volume; }
    float getMusicVolume () const { return music_volume; }
    void setMusicVolume (float volume) { music_volume = volume; }

    std::map<std::string, int> items; // item name -> count
    std::wstring name;
    // Stored as read: the code that turns a volume into a gain clamps it.
    float sound_volume = 50.0f;
    float music_volume = 50.0f;
    uint8_t passed_tutorial = 0; // 1 once the tutorial is finished or skipped
    uint8_t game_cursor = 1;     // 1 draws the game's cursor instead of the system one
};
