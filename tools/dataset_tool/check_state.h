// The headless engine `dataset_tool check` runs on, and what one check
// learns for the next: the mounted groups, the editions, the packs and the
// fonts.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/notifier.h"
#include "engine/io/config.h"
#include "engine/io/repository.h"
#include "engine/media/font_library.h"
#include "game/cards/pack_catalogue.h"
#include "tools/common/headless/headless_engine.h"
#include "tools/dataset_tool/check_report.h"

class ZCParticleLibrary;
class ZCStoreItemList;
class ZCTextTable;
class ZCWindow;

// A pack as the catalogue loaded it.
struct CheckPack
{
    std::string folder;              // "Pack01", ...
    std::string name;
    std::vector<std::string> levels; // level files, in play order
    int scoreToWin = 0;
    int scoreToWinMobile = 0;
    int maxScore = 0;                // special cards over the levels that load
    int cells = 0;                   // the items of its level pages
};

// One edition, as far as the other kinds need it.
struct CheckEdition
{
    std::string name;
    bool chain = false;
    std::string gameplaySettings; // resource names; empty when the edition lacks them
    std::string player;
    std::string scenes;           // the window list
    std::string trophies;         // the services' descriptions
    std::string leaderboard;
    std::string tutorial;         // the tutorial scenario
    std::string hudList;          // "gameplay_windows": the HUD's window list
};

// The headless engine the checks run on. Every resource the checks acquire
// through acquire* is given back by the destructor, before the engine stops.
class CheckEngine : public HeadlessEngine
{
public:
    CheckEngine () = default;
    ~CheckEngine ();
    CheckEngine (const CheckEngine&) = delete;
    CheckEngine& operator= (const CheckEngine&) = delete;

    // The document of an XML resource, held until the end; null after a
    // "missing" (no such resource) or "bad" (unreadable) problem of kind. An
    // empty name is a problem of owner.
    pugi::xml_document* acquireXml (CheckReport& report, const char* kind, const std::string& name,
                                    const std::string& owner = "");
    // The same without a report: null when it cannot be had.
    pugi::xml_document* holdXml (const std::string& name);
    // A texture resource, held until the end; null after a "missing" or
    // "bad" problem of kind. An empty name is a problem of owner.
    ZS_TEXTURE* acquireTexture (CheckReport& report, const char* kind, const std::string& name,
                                const std::string& owner);
    // The entry exists (as "entry" or "group entry").
    bool exists (const std::string& name);
    // Resources/name is a file or a folder.
    bool existsOnDisk (const std::string& name);
    // Resources/name is a folder.
    bool isFolder (const std::string& name);
    bool isDefaultTexture (const ZS_TEXTURE* texture) const;

private:
    std::vector<pugi::xml_document*> heldXml;
    std::vector<ZS_TEXTURE*> heldTextures;
};

// What the checks learn as they go.
struct CheckState
{
    CheckReport report;
    std::string language;                   // "lang" of the settings
    std::string edition;                    // "edition" of the settings
    std::vector<CheckEdition> editions; // in the list's key order
    std::vector<CheckPack> packs;       // in folder order
    gcPackCatalogue catalogue;              // loaded by checkGroups when every pack can be
    std::set<std::string> textKeys;         // text keys the gameplay settings use
    std::set<int> faceIds;                  // ids of the card-faces table
    ZCFontLibrary fonts;                    // the game's fonts, loaded by checkFonts
};

// strings.xml's keys into keys; false when it does not read (the string
// kind reports that).
bool readStringKeys (CheckEngine& engine, std::set<std::string>& keys);

// What window descriptions refer to: the click sounds of sound.xml's group
// "sounds" and strings.xml's keys. Each is checked only when its file reads
// (the sound and string kinds report it otherwise).
struct WindowReferences
{
    std::set<std::string> sounds;
    std::set<std::string> keys;
    bool haveSounds = false;
    bool haveKeys = false;
};
WindowReferences readWindowReferences (CheckEngine& engine);
// The window kind's rules on one description (the background, the
// resources its GUI names, its click sounds, its label keys), its problems
// reported under kind.
void checkWindowDescription (CheckEngine& engine, CheckState& state, const WindowReferences& references,
                             const char* kind, const std::string& name, const pugi::xml_node& root);

// The services that windows read as they load and go (texts, fonts,
// effects and a bus of the check's own), set for the scope's while and the
// earlier ones put back at its end.
class CheckWindowServices
{
public:
    CheckWindowServices (ZCTextTable* texts, ZCFontLibrary* fonts, ZCParticleLibrary* effects);
    ~CheckWindowServices ();
    CheckWindowServices (const CheckWindowServices&) = delete;
    CheckWindowServices& operator= (const CheckWindowServices&) = delete;

private:
    ZEK::gNotifier notifier; // outlives the windows, which leave it as they go
    ZCTextTable* oldTexts;
    ZCFontLibrary* oldFonts;
    ZCParticleLibrary* oldEffects;
    ZEK::gNotifier* oldNotifier;
};

// Each check adds its count and its problems to state.report.
void checkSettings (CheckEngine& engine, CheckState& state);
void checkEditions (CheckEngine& engine, CheckState& state);
// Mounts as the game does: the language and the resource list; then looks
// up every pack's description, the folders it lists and its level files, and
// when none is missing or broken (the catalogue would end the run on it),
// loads the catalogue, which mounts the packs and their folders.
void checkGroups (CheckEngine& engine, CheckState& state);
void checkFonts (CheckEngine& engine, CheckState& state);
void checkSprites (CheckEngine& engine, CheckState& state);
// The loading screen's splashes: plain pictures under Resources that decode,
// and the times and backdrop colour they are shown with.
void checkLoading (CheckEngine& engine, CheckState& state);
void checkFaces (CheckEngine& engine, CheckState& state);
void checkSounds (CheckEngine& engine, CheckState& state);
void checkEffects (CheckEngine& engine, CheckState& state);
void checkGameplay (CheckEngine& engine, CheckState& state);
void checkPlayer (CheckEngine& engine, CheckState& state);
void checkPacks (CheckEngine& engine, CheckState& state);
void checkLevels (CheckEngine& engine, CheckState& state);
// After the fonts, packs and gameplay settings: the keys they need, and a
// glyph in every font for every character.
void checkStrings (CheckEngine& engine, CheckState& state);
// The five-column pictures of the buttons and check boxes.
void checkGui (CheckEngine& engine, CheckState& state);
// The window descriptions and what they name.
void checkWindows (CheckEngine& engine, CheckState& state);
// The engine's dialogs of the editions' window lists, made by a window
// manager, and the controls they need.
void checkDialogs (CheckEngine& engine, CheckState& state);
// The services' descriptions: the editions' trophies and leaderboards and
// the shop's items, with the textures and text keys they name.
void checkTrophies (CheckEngine& engine, CheckState& state);
void checkStore (CheckEngine& engine, CheckState& state);
void checkLeaderboards (CheckEngine& engine, CheckState& state);
// The editions' tutorial scenarios: each step's GUI, its cards in the first
// pack's first level, and the chain of triggers inside the level.
void checkTutorials (CheckEngine& engine, CheckState& state);
// The editions' HUD lists, each through a HUD window manager, and the rules
// of every HUD description (check_hud.cpp).
void checkHud (CheckEngine& engine, CheckState& state);
// The editions' window lists made as the game's main window manager makes
// them, the rules of the game's own window types, and the windows the HUD
// opens (check_gamewindow.cpp); the menu screens, the shops and the options
// among them under their own kinds (check_screens.cpp, check_shop.cpp,
// check_options.cpp).
void checkGameWindows (CheckEngine& engine, CheckState& state);
// The shops among the windows the gamewindow kind makes, and the catalogue
// items their cells sell (check_shop.cpp), kind "shop".
class ShopCheck
{
public:
    // The store catalogue read for the cells; without it only the cells'
    // types are checked (the store kind reports the catalogue).
    ShopCheck (CheckEngine& engine, CheckState& state);
    ~ShopCheck ();
    ShopCheck (const ShopCheck&) = delete;
    ShopCheck& operator= (const ShopCheck&) = delete;
    // A made window: nothing unless it is a shop.
    void check (const std::string& description, ZCWindow& window);
    // Every shop the game opens that no list made is reported.
    void finish ();

private:
    CheckState& state;
    std::unique_ptr<ZCStoreItemList> catalogue;
    std::set<std::string> found;
};

// The trophy lists of the editions' window lists: each grid's cells against
// the edition's trophies (check_trophygrid.cpp).
void checkTrophyGrids (CheckEngine& engine, CheckState& state);

// The screens' layout (check_layout.cpp): the editions' windows, their HUDs
// and the tutorial's steps over the screens they show on, each label
// measured with its font and widest text; labels and buttons that overlap,
// and those that reach past the inner edge of the framed panel they lie on.
void checkLayout (CheckEngine& engine, CheckState& state);

// The options window's rules (check_options.cpp), kind "options": before the
// description goes to the manager, the files of its lists, which the window
// would read on its own; false when one is missing (reported) and the
// window must not be made. Then the made window's lists.
bool canLoadOptions (CheckEngine& engine, CheckState& state, const std::string& description,
                     const pugi::xml_node& root);
void checkOptions (CheckState& state, const std::string& description, ZCWindow& window);

// The menu screens' rules, applied to the windows as the gamewindow kind
// makes them.
class ScreenCheck
{
public:
    // texts: strings.xml's, or null when it does not read.
    ScreenCheck (CheckState& state, const ZCTextTable* texts);
    // Before the description goes to the manager: the file of its score
    // sheet ("gPagesScore"), which the window would read on its own and
    // whose absence would end the run, looked up and checked; false when it
    // is missing (reported) and the window must not be made. Likewise false,
    // unreported here, when the layout file of its "gPages" cannot be had.
    bool canLoad (CheckEngine& engine, const std::string& description, const pugi::xml_node& root);
    // A made window: nothing unless it is one of the screens (each checked
    // once).
    void check (const std::string& description, const pugi::xml_node& root, ZCWindow& window);
    // Every screen that no list made is reported.
    void finish ();

private:
    CheckState& state;
    const ZCTextTable* texts;
    std::set<std::string> found;
};
