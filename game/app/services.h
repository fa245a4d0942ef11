// The game's services record: static accessors to the event bus, the current
// player, the variant, the edition's properties, the sound manager, the
// card-faces table, the level-pack catalogue and the localisation table.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/data/variant.h"

class gPlayer_Solitaire;
class gcPackCatalogue;
class ZCTextTable;
class ZCSoundManager;
namespace ZEK
{
class gNotifier;
}

class gcServices
{
public:
    static gcServices* instance ();

    static ZEK::gNotifier* getNotifier () { return notifier; }
    static void setNotifier (ZEK::gNotifier* bus) { notifier = bus; }
    static gPlayer_Solitaire* getCurrentPlayer () { return currentPlayer; }
    static void setCurrentPlayer (gPlayer_Solitaire* player) { currentPlayer = player; }
    // 1 chain variant, 0 pairs variant.
    static int getChainVariant () { return chainVariant; }
    // The variant and the edition property "chain" together.
    static void setChainVariant (int variant);
    // The selected edition's properties ("chain", "bowling", "gameplay_settings", ...).
    static ZEK::gPlist* getEditionProperties () { return &editionProperties; }
    // An edition property as a bool: false when absent or of another kind.
    static bool editionFlag (const char* key);
    // The edition property "inapp" is a non-empty text (another kind counts as absent).
    static bool hasInappConfig ();
    static ZCSoundManager* getSoundManager () { return soundManager; }
    static void setSoundManager (ZCSoundManager* manager) { soundManager = manager; }
    // The card-faces table's file for id; the empty text for an id without entry.
    static std::string getCardFacesFile (int id);
    static void setCardFaces (std::map<int, std::string> table) { cardFaces = std::move (table); }
    // The level-pack catalogue, or null; not owned here.
    static gcPackCatalogue* getPackCatalogue () { return packCatalogue; }
    static void setPackCatalogue (gcPackCatalogue* catalogue) { packCatalogue = catalogue; }
    // The localisation table, or null (texts then stay as they are); not owned here.
    static ZCTextTable* getTextTable () { return textTable; }
    static void setTextTable (ZCTextTable* table) { textTable = table; }

private:
    static gPlayer_Solitaire* currentPlayer;
    static int chainVariant;
    static ZCSoundManager* soundManager;
    static ZEK::gNotifier* notifier;
    static ZEK::gPlist editionProperties;
    static std::map<int, std::string> cardFaces; // card-faces id -> texture resource
    static gcPackCatalogue* packCatalogue;
    static ZCTextTable* textTable;
};
