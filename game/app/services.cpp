/*
 * Starts, holds and tears down the game's shared services and settings. All state is static, so
 * every caller works on the same record. init comes first: it creates the services, reads the
 * default settings, selects the edition they name and then reads the saved settings, whose folder
 * depends on that edition. Display mode, language folder and saving draw on the settings list,
 * while the game's variant and flags come from the edition section. shutdown clears borrowed
 * pointers before it deletes the objects behind them.
 */
#include "game/app/services.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include <pugixml.hpp>

#include "engine/core/notifier.h"
#include "engine/data/random.h"
#include "engine/data/text_table.h"
#include "engine/io/file_system.h"
#include "engine/io/repository.h"
#include "engine/media/font_library.h"
#include "engine/media/particle_library.h"
#include "engine/media/particle_system.h"
#include "engine/media/renderer.h"
#include "engine/media/sound_manager.h"
#include "engine/media/sprite.h"
#include "engine/os/message_box.h"
#include "engine/platform/application.h"
#include "engine/services/game_center.h"
#include "engine/services/leaderboards.h"
#include "engine/services/trophies.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/window.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/tutorial.h"
#include "game/app/window_factory.h"
#include "game/cards/deck.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/player_list.h"
#include "game/cards/player_solitaire.h"

// Borrowed, not owned: the player list owns the player, so this must be cleared before the list is
// deleted.
gPlayer_Solitaire* gcServices::currentPlayer = nullptr;
uint32_t gcServices::fixedSeed = 0;
unsigned char gcServices::fixedSeedSet = 0;
// Counts the applyFixedSeed calls since the seed was set; it is part of each derived seed.
uint32_t gcServices::fixedSeedCalls = 0;
int gcServices::chainVariant = 0;
// At most one of the two flags is set, as applyDisplayMode writes them as a pair.
unsigned char gcServices::sideBarsLeftRight = 0;
unsigned char gcServices::sideBarsTopBottom = 0;
unsigned char gcServices::firstRun = 0;
// Both sprites are owned here: loadSideBars replaces them and shutdown deletes them.
ZEK::G_SPRITE* gcServices::earTile = nullptr;
ZEK::G_SPRITE* gcServices::earLine = nullptr;
gcPackCatalogue* gcServices::packCatalogue = nullptr;
ZCSoundManager* gcServices::soundManager = nullptr;
ZCTrophyList* gcServices::trophyList = nullptr;
ZCTextTable* gcServices::textTable = nullptr;
ZCPlayerList* gcServices::playerList = nullptr;
ZCWindowManager* gcServices::windowManager = nullptr;
ZCLeaderboards* gcServices::leaderboards = nullptr;
ZCFontLibrary* gcServices::fontLibrary = nullptr;
ZCTutorialManager* gcServices::tutorialManager = nullptr;
ZCParticleLibrary* gcServices::particleLibrary = nullptr;
gcGame* gcServices::game = nullptr;
ZEK::gNotifier* gcServices::notifier = nullptr;
ZCConfig gcServices::editions;
ZEK::gPlist gcServices::settings;
std::map<int, std::string> gcServices::cardFaces;
// Holds just the folders whose load succeeded, so that unmounting does not unload one that was
// never mounted.
std::vector<std::string> gcServices::mountedFolders;
std::string gcServices::defaultLanguage;
std::string gcServices::languageFolder;

namespace
{
const char kEditionsFile[] = "data/share/main/other editions.plist";
const char kEarsFile[] = "data/share/main/other ears.xml";
const char kCardFacesFile[] = "data/share/main/other cards_faces.xml";
const char kSavedSettings[] = "game.plist";

// A text value; empty when absent or of another kind.
std::string textOf (const ZEK::gPlist& list, const char* key)
{
    // The pointer form of the cast gives null for a missing key or another type, so neither case
    // throws.
    const std::string* text = ZEK::gAnyPointer<std::string> (list.get (key));
    return text ? *text : std::string ();
}

// Asks the system to put the file's data on the disk. A failing close counts as a failure too, and
// the descriptor is closed even when the sync fails.
bool syncFile (const std::string& path)
{
    const int fd = ::open (path.c_str (), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync (fd) == 0;
    return ::close (fd) == 0 && synced;
}

// The desktop g_app measured; the design size without g_app.
void desktop (int& width, int& height)
{
    width = g_app ? g_app->screenSize.x : gcServices::designWidth;
    height = g_app ? g_app->screenSize.y : gcServices::designHeight;
}

// The pending black-screen callback.
struct BlackScreenCall
{
    ZCWindow* window = nullptr;
    void* context = nullptr;
    void (*fn) (void*) = nullptr;
};
// There is one slot, so a new black-screen request replaces one still waiting.
BlackScreenCall blackScreenCall;
}

gcServices* gcServices::instance ()
{
    // Made on the first call. The members are static, so the object itself carries no data.
    static gcServices record;
    return &record;
}

void gcServices::setCurrentPlayer (gPlayer_Solitaire* player)
{
    currentPlayer = player;
    // The tutorial manager holds its own copy of the pointer, so both have to change together.
    if (tutorialManager)
        tutorialManager->setPlayer (player);
}

void gcServices::joinBus (ZEK::gListener* listener)
{
    if (notifier)
        notifier->addListener (listener);
}

namespace
{
// A 32-bit hash's finaliser: every input bit reaches every output bit, so
// that nearby seeds and consecutive calls start the generators far apart.
uint32_t spreadBits (uint32_t value)
{
    value ^= value >> 16;
    value *= 0x85EBCA6Bu;
    value ^= value >> 13;
    value *= 0xC2B2AE35u;
    value ^= value >> 16;
    return value;
}
}

void gcServices::setFixedSeed (uint32_t seed)
{
    fixedSeed = seed;
    fixedSeedSet = 1;
    // Restarting the count makes the same seed give the same series of values again.
    fixedSeedCalls = 0;
}

uint32_t gcServices::applyFixedSeed ()
{
    if (!fixedSeedSet)
        return 0;
    ++fixedSeedCalls;
    // The count is raised before use, so the first call already mixes in 1. The arithmetic is
    // unsigned and wraps on overflow, which keeps the result well defined.
    const uint32_t value = spreadBits (fixedSeed + 0x9E3779B9u * fixedSeedCalls);
    ZCRandom::instance ()->setSeed (value);
    std::srand (value);
    // The particles get a value spread once more, so their generator does not start from the same
    // number as the other two.
    ZEK::ZC_APARTICLE_SYSTEM::setRandomSeed (spreadBits (value));
    return value;
}

bool gcServices::init (const char* settingsFile)
{
    make (leaderboards, new ZCLeaderboards);
    make (packCatalogue, new gcPackCatalogue);
    make (soundManager, new ZCSoundManager);
    make (notifier, new ZEK::gNotifier);
    make (trophyList, new ZCTrophyList);
    make (textTable, new ZCTextTable);
    make (playerList, new ZCPlayerList);
    // The window manager is given the text table, so the table has to be made before it.
    make (windowManager, new ZCWindowManager (&gameCreateWindow, textTable));
    make (fontLibrary, new ZCFontLibrary);
    make (tutorialManager, new ZCTutorialManager);
    make (game, new gcGame);
    make (particleLibrary, new ZCParticleLibrary);
    windowManager->setClickSoundCallback (nullptr, &playClickSound);
    if (g_app)
        g_app->useDesktopResolution = true;

    // The default settings: a list that does not parse is as good as none.
    unsigned size = 0;
    // Without a file name or a repository there are no bytes, which ends in the same error message
    // as a missing file.
    const char* bytes = settingsFile && g_repository
                            ? static_cast<const char*> (g_repository->acquireData (settingsFile, &size))
                            : nullptr;
    bool parsed = false;
    if (bytes)
    {
        try
        {
            // An exception leaves parsed false, and because it is caught here the buffer is still
            // released below.
            parsed = settings.loadFromBuffer (bytes, size);
        }
        catch (const std::exception&)
        {
        }
        g_repository->releaseByName (settingsFile);
    }
    if (!parsed)
    {
        // Without them there is no edition to start: the player is told why.
        os::showMessage ("Error", ("Settings file \"" + std::string (settingsFile ? settingsFile : "") +
                                   "\" not found or unreadable").c_str (), true);
        // The services made above stay in place after a failure; shutdown is what deletes them.
        return false;
    }
    defaultLanguage = textOf (settings, "lang");

    const std::string edition = textOf (settings, "edition");
    editions.load (kEditionsFile, nullptr);
    // The section has to be selected before the steps below: the chain flag, and the company and
    // product names in the user-data path, are read from it.
    if (!editions.selectSection (edition.c_str ()))
    {
        os::showMessage ("Error", ("EDITION with name \"" + edition + "\" not found").c_str (), true);
        return false;
    }
    chainVariant = editionFlag ("chain") ? gcDeck::VARIANT_CHAIN : gcDeck::VARIANT_PAIRS;

    loadSideBars ();
    // Without an application-data folder every start is a first one.
    if (ZCFileSystem::instance ()->getAppDataDir () == nullptr)
        std::fputs ("No application-data folder ($XDG_DATA_HOME, $HOME): the settings and players are not saved\n",
                    stderr);
    // A first run is one whose saved settings could not be read, so an unreadable file counts like
    // a missing one. This comes before applyDisplayMode, which needs the saved full-screen choice.
    firstRun = loadSettings (kSavedSettings) ? 0 : 1;
    applyDisplayMode ();
    loadCardFaces ();

    ZCGameCenter& center = ZCGameCenter::instance ();
    if (center.authenticate ())
    {
        center.setDelegate (game);
        center.setState (false);
    }
    // Writes the file even on a first run, and with it a full-screen choice that applyDisplayMode
    // may have forced.
    saveSettings ();
    return true;
}

void gcServices::shutdown ()
{
    for (ZEK::G_SPRITE** ear : {&earTile, &earLine})
    {
        // The texture is released before its sprite is deleted, and the pointer is nulled so that
        // a second shutdown finds nothing to do.
        if (*ear)
            (*ear)->releaseTexture ();
        delete *ear;
        *ear = nullptr;
    }
    // Uses the manager init made rather than the current slot, which a setter may have pointed at
    // somebody else's manager.
    if (ZCSoundManager* made = Made<ZCSoundManager>::pointer)
    {
        made->releaseGroup ("music");
        made->releaseGroup ("sounds");
    }
    drop (soundManager);
    drop (trophyList);
    drop (textTable);
    // The current player belongs to the list.
    setCurrentPlayer (nullptr);
    drop (playerList);
    drop (windowManager);
    // The pending call holds a pointer to a window, which must not be used once the window manager
    // is gone.
    blackScreenCall = BlackScreenCall ();
    drop (packCatalogue);
    drop (fontLibrary);
    // The game was handed to the game center as its delegate, so it is detached before the game is
    // deleted.
    if (game)
        ZCGameCenter::instance ().setDelegate (nullptr);
    // The tutorial's delegate is the game's tutorial object.
    if (tutorialManager)
        tutorialManager->setDelegate (nullptr);
    drop (game);
    drop (notifier);
    drop (tutorialManager);
    drop (particleLibrary);
    drop (leaderboards);
}

bool gcServices::loadResourceList (const char* listFile)
{
    pugi::xml_document* list = listFile && g_repository ? g_repository->acquireXml (listFile) : nullptr;
    if (!list)
    {
        os::showMessage ("Error", ("Resource list \"" + std::string (listFile ? listFile : "") +
                                   "\" not found or unreadable").c_str (), true);
        return false;
    }
    // A second list replaces the first: the earlier folders are unmounted before the new ones are
    // loaded.
    if (!mountedFolders.empty ())
        unmountResources ();
    for (pugi::xml_node item = list->document_element ().first_child (); item; item = item.next_sibling ())
        if (pugi::xml_attribute value = item.attribute ("value"))
            if (g_repository->load (value.value ()) != -1)
                mountedFolders.push_back (value.value ());
    // The folder names have been copied into strings by now, so the document is no longer needed.
    g_repository->release (list);
    // Reads the current settings rather than defaultLanguage, so a language changed since init
    // takes effect here.
    languageFolder = "data/" + textOf (settings, "lang");
    if (ZCFileSystem::instance ()->getPathKind (languageFolder.c_str ()) == 0)
    {
        os::showMessage ("Error", ("Language folder \"" + languageFolder + "\" not found").c_str (), true);
        // The folders from the list stay mounted and recorded on this path.
        return false;
    }
    g_repository->load (languageFolder.c_str ());
    return true;
}

void gcServices::unmountResources ()
{
    if (g_repository)
    {
        // Unloading needs a repository, but the record of mounted folders is cleared with or
        // without one.
        for (const std::string& folder : mountedFolders)
            g_repository->unload (folder.c_str ());
        if (!languageFolder.empty ())
            g_repository->unload (languageFolder.c_str ());
    }
    mountedFolders.clear ();
}

std::string gcServices::getUserDataFolder ()
{
    const char* appData = ZCFileSystem::instance ()->getAppDataDir ();
    if (appData == nullptr)
        return std::string ();
    // The names come from the selected edition, so editions with different company or product
    // names keep separate folders. A missing name leaves an empty path segment.
    return std::string (appData) + "/" + textOf (editions.section, "company") + "/" +
           textOf (editions.section, "product") + "/";
}

bool gcServices::loadSettings (const char* file)
{
    const std::string folder = getUserDataFolder ();
    if (folder.empty () || file == nullptr)
        return false;
    pugi::xml_document document;
    if (!document.load_file ((folder + file).c_str ()))
        return false;
    // Parsed into a separate list, so a broken file leaves the current settings as they were.
    ZEK::gPlist saved;
    try
    {
        if (!saved.loadFromXml (document.document_element ()))
            return false;
    }
    catch (const std::exception&)
    {
        // A root without a readable dictionary is a missing file.
        return false;
    }
    // Just these two values are taken over; other saved keys are ignored and keep their defaults.
    // A missing full-screen value becomes false, a missing hash an empty text.
    const bool* fullscreen = ZEK::gAnyPointer<bool> (saved.get ("fullscreen"));
    settings.setBool ("fullscreen", fullscreen && *fullscreen);
    settings.setString ("player_hash", textOf (saved, "player_hash").c_str ());
    return true;
}

bool gcServices::saveSettings ()
{
    const std::string folder = getUserDataFolder ();
    if (folder.empty () || !ZCFileSystem::instance ()->makeDirs (folder.c_str ()))
        return false;
    pugi::xml_document document;
    // The declaration is added by hand to name the encoding; pugixml writes its own default one
    // only when the document has none.
    pugi::xml_node declaration = document.append_child (pugi::node_declaration);
    declaration.append_attribute ("version") = "1.0";
    declaration.append_attribute ("encoding") = "UTF-8";
    pugi::xml_node root = document.append_child ("root");
    settings.saveToXml (root);
    std::ostringstream text;
    document.save (text, "\t", pugi::format_indent | pugi::format_write_bom, pugi::encoding_utf8);
    // The whole text is built in memory first, so the number of bytes written can be checked
    // against its size.
    const std::string bytes = text.str ();

    const std::string path = folder + kSavedSettings;
    const std::string temporary = path + ".tmp";
    std::FILE* out = std::fopen (temporary.c_str (), "wb");
    if (!out)
        return false;
    bool written = std::fwrite (bytes.data (), 1, bytes.size (), out) == bytes.size ();
    // The library call stands on the left of the and, so the file is flushed and closed even after
    // an earlier step failed.
    written = std::fflush (out) == 0 && written;
    written = std::fclose (out) == 0 && written;
    // The order matters: the data is synced before the rename, so the new name does not take the
    // place of the old file while its contents may still be unwritten. If a step fails, the
    // previous game.plist remains.
    written = written && syncFile (temporary) && std::rename (temporary.c_str (), path.c_str ()) == 0;
    // A failed attempt leaves no partial temporary file behind.
    if (!written)
        std::remove (temporary.c_str ());
    return written;
}

bool gcServices::isFullscreen ()
{
    const bool* value = ZEK::gAnyPointer<bool> (settings.get ("fullscreen"));
    return value && *value;
}

std::string gcServices::getPlayerHash ()
{
    return textOf (settings, "player_hash");
}

void gcServices::applyDisplayMode ()
{
    int W, H;
    desktop (W, H);
    const int w = designWidth, h = designHeight;
    // A desktop smaller than the design size in either direction forces full screen. This changes
    // the setting itself, so it must come before isFullscreen is read below.
    if (W < w || H < h)
        setFullscreen (true);
    if (g_app)
        g_app->setDisplayMode (w, h, isFullscreen (), true);
    // Integers: a ratio in floating point could differ by rounding alone.
    const long long tall = static_cast<long long> (H) * w, wide = static_cast<long long> (W) * h;
    // Cross-multiplied aspect ratios. At 1920 x 1080 tall is 1105920 and wide 1474560, so the bars
    // go left and right; at 1280 x 1024 tall is 1048576 and wide 983040, so they go above and
    // below.
    if (tall != wide)
    {
        sideBarsLeftRight = tall < wide ? 1 : 0;
        sideBarsTopBottom = tall > wide ? 1 : 0;
    }
    ZCWindow::setScreenSize (w, h);
}

void gcServices::loadSideBars ()
{
    pugi::xml_document* ears = g_repository ? g_repository->acquireXml (kEarsFile) : nullptr;
    // Has to come before the document is used, since the pointer is null when the file or the
    // repository is missing.
    ZEK::checkXmlLoaded (ears, kEarsFile);
    const pugi::xml_node root = ears->document_element ();
    for (ZEK::G_SPRITE** ear : {&earTile, &earLine})
    {
        // A repeated call drops the earlier sprites first, so they do not leak.
        if (*ear)
            (*ear)->releaseTexture ();
        delete *ear;
    }
    earTile = new ZEK::G_SPRITE (root.child ("ear_tile"));
    earLine = new ZEK::G_SPRITE (root.child ("ear_line"));
    // The tile repeats both ways, the line only along its length.
    earTile->renderState.addressing = 3;
    earLine->renderState.addressing = 2;
    // The addressing is set on both sprites before their textures are restored.
    earTile->restoreTexture ();
    earLine->restoreTexture ();
    g_repository->release (ears);
}

std::vector<gcServices::SideBarDraw> gcServices::sideBarDraws ()
{
    std::vector<SideBarDraw> draws;
    if (!isFullscreen () || !earTile || !earLine)
        return draws;
    int W, H;
    desktop (W, H);
    const int w = designWidth, h = designHeight;
    // A sprite without a texture counts as size 0 instead of being dereferenced.
    const int lineWidth = earLine->texture ? earLine->texture->width : 0;
    const int lineHeight = earLine->texture ? earLine->texture->height : 0;
    if (sideBarsLeftRight)
    {
        // L is the desktop width in design units. At 1920 x 1080 it is 1920 * 768 / 1080 = 1365,
        // so the margin is (1365 - 1024) / 2 = 170. The product is taken in 64 bits before the
        // division.
        const int L = static_cast<int> (static_cast<long long> (W) * h / H);
        const int margin = (L - w) / 2;
        // One tile starts at the right edge of the design area and the other ends at its left
        // edge. Each is three margins wide, 510 in the example, and so reaches past the screen
        // edge.
        draws.push_back ({earTile, 3 * margin, h, ZEK::HS_UL, w, 0});
        draws.push_back ({earTile, 3 * margin, h, ZEK::HS_UR, 0, 0});
        // The lines come after the tiles in the list and are therefore drawn over them.
        draws.push_back ({earLine, lineWidth, h, ZEK::HS_UL, w, 0});
        draws.push_back ({earLine, lineWidth, h, ZEK::HS_UR, 0, 0});
    }
    else if (sideBarsTopBottom)
    {
        // Half of the spare height goes to each band: 128 at 1280 x 1024.
        int tileHeight = (H - h) / 2;
        int width = W;
        // On a desktop below the design size the screen is scaled down: the
        // bands are the rest of the scaled height, and the design width wide.
        if (W < w || H < h)
        {
            const long long rest = static_cast<long long> (H) * w - static_cast<long long> (h) * W;
            // The division rounds up so that no gap is left. At 800 x 640 rest is 640 * 1024 - 768
            // * 800 = 40960, and 40960 / 1600 = 25.6 becomes 26.
            tileHeight = static_cast<int> ((rest + 2LL * W - 1) / (2LL * W));
            width = w;
        }
        draws.push_back ({earTile, w, tileHeight, ZEK::HS_UL, 0, h});
        draws.push_back ({earTile, w, tileHeight, ZEK::HS_DL, 0, 0});
        draws.push_back ({earLine, width, lineHeight, ZEK::HS_UL, 0, h});
        draws.push_back ({earLine, width, lineHeight, ZEK::HS_DL, 0, 0});
    }
    return draws;
}

void gcServices::drawSideBars ()
{
    for (const SideBarDraw& d : sideBarDraws ())
    {
        // The size is set first because the texture coordinates are then fitted to it.
        d.sprite->setSize (static_cast<float> (d.width), static_cast<float> (d.height));
        d.sprite->fitUvToSize ();
        d.sprite->setHotSpot (d.hotSpot, 0.0f, 0.0f);
        d.sprite->drawAt (static_cast<float> (d.x), static_cast<float> (d.y), 0.0f, 1.0f, 1.0f);
    }
}

bool gcServices::loadCardFaces ()
{
    // Cleared before the file is looked up, so a failed load does not leave old entries behind.
    cardFaces.clear ();
    pugi::xml_document* table = g_repository ? g_repository->acquireXml (kCardFacesFile) : nullptr;
    if (!table)
        return false;
    for (pugi::xml_node entry = table->document_element ().first_child (); entry; entry = entry.next_sibling ())
        if (entry.type () == pugi::node_element)
            cardFaces.emplace (entry.attribute ("id").as_int (0), entry.attribute ("file").value ());
    g_repository->release (table);
    return true;
}

std::string gcServices::getCardFacesFile (int id)
{
    // Uses find rather than the index operator, which would add an empty entry for an unknown id.
    auto it = cardFaces.find (id);
    return it != cardFaces.end () ? it->second : std::string ();
}

std::wstring gcServices::localised (const std::string& key)
{
    return textTable ? textTable->getWideText (key) : pugi::as_wide (key);
}

void gcServices::announceProperty (const char* key, const ZEK::gPlist* list)
{
    if (notifier)
        notifier->send<const char*, const ZEK::gPlist*> (EV_PROPERTY_CHANGED, false, key, list);
}

void gcServices::announcePropertyChange (void*, const char* key, const ZEK::gPlist* list)
{
    // Has the signature of a property callback and passes straight on to announceProperty.
    announceProperty (key, list);
}

void gcServices::playClickSound (void*, const std::string& soundName)
{
    playSound (soundName.c_str ());
}

int gcServices::playSound (const char* name)
{
    return soundManager != nullptr ? soundManager->play ("sounds", name) : -1;
}

void gcServices::onBlackScreenShown (void*)
{
    // Cleared first: whatever the call does, it runs once.
    const BlackScreenCall call = blackScreenCall;
    blackScreenCall = BlackScreenCall ();
    // Unhooks the window, so a later showing of the black screen for another reason does not come
    // back here.
    if (call.window)
        call.window->setLifecycleCallback (ZCWindow::LC_SHOWN, nullptr, nullptr);
    if (call.fn)
        call.fn (call.context);
}

void gcServices::hideThroughBlackScreen (const char* windowName, void* context, void (*fn) (void*))
{
    // Only a show that starts now ends in the shown callback: without the
    // black screen, or with one shown already, the caller's next window
    // comes at once rather than never.
    ZCWindow* black = nullptr;
    if (windowManager)
    {
        const ZCWindow* before = windowManager->findWindow ("window_black_screen");
        // A window not created yet counts as not shown. If show gives null, black stays null and
        // fn runs directly at the end.
        if (!before || !before->isShown ())
            black = windowManager->show ("window_black_screen", false);
    }
    if (black)
    {
        // The record is filled before the callback is installed, so the callback finds it
        // complete.
        blackScreenCall = {black, context, fn};
        black->setLifecycleCallback (ZCWindow::LC_SHOWN, nullptr, &onBlackScreenShown);
    }
    if (windowManager && windowName)
        windowManager->hide (windowName, false);
    // With a black screen on its way fn is left to onBlackScreenShown; calling it here as well
    // would run it twice.
    if (!black && fn)
        fn (context);
}

void gcServices::setChainVariant (int variant)
{
    chainVariant = variant;
    // Written to the edition section as well, so that editionFlag agrees with chainVariant. A
    // variant other than VARIANT_CHAIN is stored as false.
    editions.section.setBool ("chain", variant == gcDeck::VARIANT_CHAIN);
}

bool gcServices::editionFlag (const char* key)
{
    // A null pointer here means the property is absent or not a bool.
    const bool* value = ZEK::gAnyPointer<bool> (editions.section.get (key));
    return value && *value;
}

std::string gcServices::editionText (const char* key)
{
    return textOf (editions.section, key);
}

bool gcServices::hasInappConfig ()
{
    return !textOf (editions.section, "inapp").empty ();
}
