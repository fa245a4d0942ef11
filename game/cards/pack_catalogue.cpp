/*
 * Builds the list of level packs from numbered resource folders and answers questions about the
 * current pack, its levels and the player's progress. Loading mounts each folder, reads its
 * description and the folders it names, then creates the pack, which counts the special cards of
 * its levels. The current pack is held by name and looked up on each call, so the getters answer
 * null, or -1 for the index, when nothing is chosen. Clearing goes the other way: packs first,
 * then the mounted folders.
 */
#include "game/cards/pack_catalogue.h"

#include <cstdio>
#include <limits>

#include "engine/data/strings.h"
#include "engine/io/file_system.h"
#include "engine/io/repository.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/gui_loader.h"
#include "game/app/services.h"
#include "game/cards/pack_progress.h"
#include "game/cards/player_solitaire.h"

namespace
{
// Child lists in pugixml can also hold comments and text, which must not count as levels or
// resources.
bool isElement (const pugi::xml_node& node)
{
    return node.type () == pugi::node_element;
}
}

// gPackLevel

void gPackLevel::countSpecialCards (const char* folder)
{
    if (file.empty ())
        return;
    // Repository names are the folder, a space and the file, as in "Pack01 Description.xml".
    const std::string name = std::string (folder ? folder : "") + " " + file;
    pugi::xml_document* document = g_repository ? g_repository->acquireXml (name.c_str ()) : nullptr;
    ZEK::checkXmlLoaded (document, name.c_str ());
    // Starts again from 0, so counting twice does not double the number.
    specialCards = 0;
    for (const pugi::xml_node& card : document->document_element ().children ("card"))
        if (card.attribute ("isSpecial").as_bool ())
            ++specialCards;
    g_repository->release (document);
}

// gcPack

gcPack::gcPack (const pugi::xml_node& pack, int i, const std::string& f) : levelGrid (makeLevelGrid (this))
{
    // The grid hangs under the pack's own GUI and moves with it.
    levelGrid.pages->setParentTransform (gui.root->transform);
    load (pack, i, f);
}

void gcPack::load (const pugi::xml_node& pack, int i, const std::string& f)
{
    index = i;
    folder = f;
    // A description without a pack element arrives here as a null node. Such a pack keeps its
    // index and folder but has no name and no levels.
    if (!pack.first_attribute () && !pack.first_child ())
        return;

    name = pack.attribute ("name").value ();
    scoreToWin = ZEK::stringToInt (pack.attribute ("score_2_win").value ());
    scoreToWinMobile = ZEK::stringToInt (pack.attribute ("score_2_win_mobile").value ());
    background = pack.attribute ("background").value ();
    if (pugi::xml_attribute attribute = pack.attribute ("size"))
        size = ZS_VECTOR2f (std::string (attribute.value ()));
    showLevelNumber = pack.attribute ("show_lvl_number").as_bool ();

    if (pugi::xml_node description = pack.child ("GUI"))
    {
        ZEK::loadGui (&gui, description, nullptr);
        ZEK::localizeGui (gui.root, gcServices::getTextTable ());
    }
    if (pugi::xml_node list = pack.child ("levels"))
    {
        for (const pugi::xml_node& child : list.children ())
        {
            if (!isElement (child))
                continue;
            gPackLevel level;
            level.file = child.attribute ("file").value ();
            // Counted once while loading, so getMaxScore can add up the numbers without opening
            // the level files again.
            level.countSpecialCards (folder.c_str ());
            levels.push_back (std::move (level));
        }
        levelGrid.pages->load (list, nullptr);
    }
}

gPackLevel* gcPack::getLevel (int i)
{
    // The sign is tested before the cast, which would turn -1 into a huge index. The pointer
    // returned leads into the vector and holds only while no level is added.
    if (i < 0 || static_cast<size_t> (i) >= levels.size ())
        return nullptr;
    return &levels[static_cast<size_t> (i)];
}

int gcPack::getMaxScore () const
{
    // Level files can state any count: add wide so that many levels cannot wrap.
    int64_t sum = 0;
    for (const gPackLevel& level : levels)
        sum += level.specialCards;
    return ZEK::clampToI32 (sum);
}

int gcPack::getScoreToWin () const
{
    return gcServices::hasInappConfig () ? scoreToWinMobile : scoreToWin;
}

// gcPackCatalogue

gcPackCatalogue::~gcPackCatalogue ()
{
    clear ();
}

// Appends to what is already there, so loading again needs a clear first.
bool gcPackCatalogue::load ()
{
    if (!g_repository)
        return false;
    ZCFileSystem* files = ZCFileSystem::instance ();
    for (int number = 1; number < std::numeric_limits<int>::max (); ++number)
    {
        char folder[32];
        // At least two digits: 1 gives Pack01, 12 gives Pack12 and 100 gives Pack100.
        std::snprintf (folder, sizeof folder, "Pack%0*i", 2, number);
        // Packs are numbered without gaps: the first missing number ends the list.
        if (files->getPathKind ((std::string (files->getResourcesDir ()) + folder).c_str ()) == 0)
            break;
        // Mounted before the description is asked for, as that file lies inside the folder.
        g_repository->load (folder);

        const std::string descriptionName = std::string (folder) + " Description.xml";
        pugi::xml_document* document = g_repository->acquireXml (descriptionName.c_str ());
        ZEK::checkXmlLoaded (document, descriptionName.c_str ());
        const pugi::xml_node root = document->document_element ();
        for (const pugi::xml_node& entry : root.child ("resource_list").children ())
        {
            const char* value = entry.attribute ("value").value ();
            // An empty name would mount (and at clear unmount) the main repository.
            if (!isElement (entry) || !*value)
                continue;
            resourceFolders.push_back (value);
            // These are mounted before the pack is created, whose GUI and grid are loaded in its
            // constructor.
            g_repository->load (value);
        }
        // Folders count from 1 and indices from 0, so Pack01 gets index 0, its position in packs
        // when loading began with an empty list. The document is released only after the
        // constructor has read from it.
        packs.push_back (new gcPack (root.child ("pack"), number - 1, folder));
        g_repository->release (document);
    }
    return true;
}

void gcPackCatalogue::clear ()
{
    // The packs go first: a cell or grid still holding resources would
    // otherwise leave its group mounted (pending) after the unload.
    std::vector<std::string> packFolders;
    for (gcPack* pack : packs)
    {
        // Copied before the delete, because the name is still needed for the unload below.
        packFolders.push_back (pack->folder);
        delete pack;
    }
    packs.clear ();
    if (g_repository)
    {
        // Runs after the packs have let go of their resources and before their folders are
        // unloaded.
        g_repository->collectGarbage ();
        // An empty name is the main repository, never one of ours.
        for (const std::vector<std::string>* list : {&resourceFolders, &packFolders})
            for (const std::string& folder : *list)
                if (!folder.empty ())
                    g_repository->unload (folder.c_str ());
    }
    resourceFolders.clear ();
    currentPackName.clear ();
}

gcPack* gcPackCatalogue::getPack (unsigned i) const
{
    return i < packs.size () ? packs[i] : nullptr;
}

// When two packs share a name, the first one loaded is found.
gcPack* gcPackCatalogue::findPack (const std::string& packName) const
{
    for (gcPack* pack : packs)
        if (pack && pack->name == packName)
            return pack;
    return nullptr;
}

// An index out of range leaves the current choice as it is.
void gcPackCatalogue::setCurrentPackByIndex (int i)
{
    if (i >= 0 && static_cast<size_t> (i) < packs.size ())
        currentPackName = packs[static_cast<size_t> (i)]->name;
}

gcPack* gcPackCatalogue::getCurrentPack () const
{
    // A nameless pack is never current: the empty name means none is chosen.
    return currentPackName.empty () ? nullptr : findPack (currentPackName);
}

int gcPackCatalogue::getCurrentPackIndex () const
{
    const gcPack* pack = getCurrentPack ();
    return pack ? pack->index : -1;
}

gPackLevel* gcPackCatalogue::getCurrentLevel () const
{
    gcPack* pack = getCurrentPack ();
    return pack ? pack->getLevel (currentLevelIndex) : nullptr;
}

gPackProgress* gcPackCatalogue::getPackProgress (const std::string& packName, int difficulty) const
{
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    return player ? player->findPackProgress (packName, difficulty) : nullptr;
}

gPackProgress* gcPackCatalogue::getCurrentPackProgress () const
{
    const gcPack* pack = getCurrentPack ();
    const gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    return pack && player ? getPackProgress (pack->name, player->getDifficulty ()) : nullptr;
}

gLevelInfo* gcPackCatalogue::getCurrentLevelInfo () const
{
    gPackProgress* progress = getCurrentPackProgress ();
    return progress ? progress->getLevel (currentLevelIndex) : nullptr;
}

// Needed 50 and reached 30 gives 20; reached 60 gives 0 and not -10. An unknown pack or missing
// progress also gives 0, so 0 alone does not prove that the pack is won.
int gcPackCatalogue::getMissingScore (const std::string& packName, int difficulty) const
{
    const gcPack* pack = findPack (packName);
    const gPackProgress* progress = pack ? getPackProgress (packName, difficulty) : nullptr;
    if (!progress)
        return 0;
    // Both numbers come from files: subtract wide.
    const int64_t missing = int64_t (pack->getScoreToWin ()) - int64_t (progress->getTotalScore ());
    return missing > 0 ? ZEK::clampToI32 (missing) : 0;
}

bool gcPackCatalogue::areAllPacksWon (int difficulty) const
{
    for (const gcPack* pack : packs)
    {
        const gPackProgress* progress = getPackProgress (pack->name, difficulty);
        // Missing progress counts as not won, so without a player the answer is false as soon as
        // there is one pack. With no packs at all it is true.
        if (!progress || progress->getTotalScore () < pack->getScoreToWin ())
            return false;
    }
    return true;
}
