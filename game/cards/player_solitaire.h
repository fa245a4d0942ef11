// A player of the card game: the engine's profile, the counters (money,
// boosters, records) with the rules by which the game changes them, the
// progress in every level pack for each difficulty, and the card faces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/variant.h"
#include "game/cards/pack_progress.h"
#include "game/cards/player.h"

struct ZS_TEXTURE;

class gPlayer_Solitaire : public ZCPlayer
{
public:
    ZEK::gPlist properties; // the counters, each an int

    // The counters at their defaults.
    gPlayer_Solitaire ();

    // Every counter at its default (slots 2, everything else 0).
    void setDefaultProperties ();
    ZEK::gPlist* getProperties () { return &properties; }
    // key += delta, held in the i32 range; "player_money" also raises
    // "player_money_counter" the same way.
    void addProperty (const char* key, int delta);
    // key -= amount when amount <= key (held in the i32 range), else 0.
    void subtractProperty (const char* key, int amount);
    void setProperty (const char* key, int value);
    // The counter's value; 0 when absent or not an int.
    int getProperty (const char* key) const;

    // --- the profile ---

    // Copies the profile, the counters (without their listener), both pack
    // lists and the difficulty; holds the default faces texture (never shared).
    gPlayer_Solitaire (const gPlayer_Solitaire& other);
    gPlayer_Solitaire& operator= (const gPlayer_Solitaire&) = delete;
    // Releases a held faces texture while the repository exists.
    ~gPlayer_Solitaire () override;

    // The XML form: the profile's attributes and "difficulty", "playeritems",
    // "plist" (replaces every counter) and "packs" with "packs_easy" and
    // "packs_hard" (appended). False, with the player unchanged, for an empty
    // node, a broken "plist" or a counter that is not an int.
    bool loadFromXml (pugi::xml_node node) override;
    bool saveToXml (pugi::xml_node node) const override;
    // The save file's player record. False on a short read, a broken counters
    // list or a counter that is not an int (the player is then half read and
    // must be dropped).
    bool readFromStream (ZCBinaryFile& file) override;
    bool writeToStream (ZCBinaryFile& file) const override;

    // Called after every change of a counter with its key.
    void setPropertyChangedCallback (void* context, void (*function) (void* context, const char* key, const ZEK::gPlist* list));
    int getDifficulty () const { return difficulty; }
    // Stores d; the current list follows it (hard for any non-zero d).
    void setDifficulty (int d);

    // Swaps the held faces texture for the one the card-faces table names
    // for "player_faces_id" (the default texture for an id without entry).
    void loadFacesTexture ();
    // Gives a held faces texture back and holds the default one again.
    void releaseFacesTexture ();
    ZS_TEXTURE* getFacesTexture () const { return facesTexture; }

    // --- pack progress; difficulty 0 the easy list, 1 the hard list, any
    // other value the current list ---

    std::vector<gPackProgress>& getPackList (int difficulty);
    // The first record of that name, or null.
    gPackProgress* findPackProgress (const std::string& pack, int difficulty);
    gLevelInfo* getLevelInfo (const std::string& pack, int level, int difficulty);
    // A new record (last_level -1) with its first level open, unless one exists.
    void openPack (const std::string& pack, int difficulty);
    void openNextLevel (const std::string& pack, int difficulty);
    // In the hard list only.
    void setLastLevel (const std::string& pack, int level);
    // The second easy record exists and has an open level.
    bool isHardModeUnlocked () const;
    int countPacksWithScore (int minScore, int difficulty);
    // Records whose total equals the catalogue's maximum for their pack; a
    // pack the catalogue lacks (or no catalogue) does not count.
    int countPerfectPacks (int difficulty);
    // Totals summed wide and clamped to the i32 range.
    int getTotalScoreEasy () const;
    int getTotalScoreHard () const;

    std::vector<gPackProgress> packs_easy;               // difficulty 0
    std::vector<gPackProgress> packs_hard;               // difficulty 1
    std::vector<gPackProgress>* currentList = &packs_easy; // follows difficulty
    int32_t difficulty = 0;
    // The card faces; the renderer's default texture (null without a
    // renderer) while none is loaded.
    ZS_TEXTURE* facesTexture = defaultFacesTexture ();

private:
    static ZS_TEXTURE* defaultFacesTexture ();
    // True when every counter of the default table that is present holds an int.
    static bool countersAreInts (const ZEK::gPlist& list);
};
