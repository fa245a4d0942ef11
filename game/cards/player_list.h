// Every player profile, the choice of the current one, and their one save
// file, "players.save" in the user-data folder: little-endian, u8 hasCurrent,
// the current name when it is 1, u32 player count, the player records, and an
// end mark 0x0A.
//
// A save never touches the old file until the new one is complete on disk
// (players.save.tmp, flushed, synced, then renamed over it). A load is all or
// nothing; a file it refuses or finds damaged is kept beside the next save as
// players.save.bak (or .bak.2, .bak.3, ... when that name is taken).
#pragma once

#include <optional>
#include <string>
#include <vector>

class ZCPlayer;

class ZCPlayerList
{
public:
    ZCPlayerList () = default;
    ~ZCPlayerList ();
    ZCPlayerList (const ZCPlayerList&) = delete;
    ZCPlayerList& operator= (const ZCPlayerList&) = delete;

    // False when a listed player has the same name (the caller keeps player).
    // Otherwise the list takes it and selects it when it is the only one.
    bool addPlayer (ZCPlayer* player);
    // Deletes the player of that name (clearing current when it was that
    // one); false when there is none.
    bool removePlayer (const std::wstring& name);
    ZCPlayer* findPlayer (const std::wstring& name) const;
    // The listed player with player's name becomes current; false for null or
    // when none has that name.
    bool selectPlayer (ZCPlayer* player);
    bool selectPlayerByName (const std::wstring& name);
    std::vector<std::wstring> getNames () const;
    int getCount () const { return static_cast<int> (players.size ()); }

    // Writes folder/players.save (folder made when missing). On success the
    // file's integrity text, which is empty on this platform; on any failure
    // nothing (the old file stays as it was).
    std::optional<std::string> save (const std::string& folder);
    // Reads folder/players.save and adds its players (a later duplicate name
    // is dropped), then selects the stored current player. False, with the
    // list unchanged, when the file is missing, cannot be read, is damaged,
    // or expected is non-empty and differs from the file's integrity text.
    bool load (const std::string& folder, const std::string& expected);

    ZCPlayer* current = nullptr;   // the current player, or null
    std::vector<ZCPlayer*> players; // owned, in insertion order

    // False only to time a save without its fsync.
    bool syncOnSave = true;

private:
    // A players.save that load refused: the next save keeps it as a backup.
    bool keepRefusedFile = false;
};
