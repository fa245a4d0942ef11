/*
 * Presents the current pack's levels as two grids: a level grid borrowed from the pack and a score
 * sheet the window holds as a member. The sheet is built at load, with the window itself making
 * its cells through createItem. Opening the window borrows the grid, refreshes the cells from the
 * pack's progress and replaces the background; hiding it hands the grid back. Back goes through
 * the black screen, whose callback backToPacks brings the pack window up again.
 */
#include "game/screens/level_window.h"

#include <string>

#include "engine/data/strings.h"
#include "engine/media/sprite.h"
#include "engine/ui/label.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/score_text.h"
#include "game/app/services.h"
#include "game/app/tutorial.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/pack_progress.h"
#include "game/screens/level_pages.h"

namespace
{
constexpr int kCurrentList = -1;

void setLabel (ZEK::ZC_GUI_CONTAINER* gui, int id, const std::wstring& text)
{
    // A null gui, an unknown id and a control of another type all end as a null label, and the
    // text is then dropped without an error.
    if (auto* label = gui ? dynamic_cast<ZEK::ZC_GUI_WLABEL*> (gui->findById (id)) : nullptr)
        label->setText (text);
}
}

// --- gLevel_Score_Item

gLevel_Score_Item::gLevel_Score_Item (const pugi::xml_node& node, int index)
    : ZCPagesItem (node, nullptr), levelNumber (node.attribute ("level").as_int (0)),
      separator (pugi::as_wide (node.attribute ("spaces").value ()))
{
    id = static_cast<uint32_t> (index);
}

void gLevel_Score_Item::refresh (gPackProgress* progress)
{
    if (!progress || !gui)
        return;
    setLabel (gui, kNumber, ZEK::intToWString (levelNumber));
    // Level numbers count from 1 and the progress from 0, so the cell of level 1 reads entry 0.
    const gLevelInfo* info = progress->getLevel (levelNumber - 1);
    // Without a record the values and the text stay empty, so a cell last filled for another pack
    // has its rolls cleared.
    const std::vector<int> values = info ? std::vector<int> (info->values.begin (), info->values.end ()) : std::vector<int> ();
    const std::wstring text = info ? formatLevelScoreText (values, 0, separator) : std::wstring ();
    // A '/' between two marks separates them; the last one is a spare's mark.
    std::wstring rolls = text;
    // The odd positions are visited and the last character is left out: "9/8/" becomes "9 8/",
    // since index 1 is blanked and index 3 fails the bound. Writing i + 1 < size () also keeps an
    // empty string from wrapping the unsigned size.
    for (size_t i = 1; i + 1 < rolls.size (); i += 2)
        if (rolls[i] == L'/')
            rolls[i] = L' ';
    setLabel (gui, kRolls, rolls);
    std::wstring score;
    // Outside bowling the score is this level's values alone. In bowling the unblanked text
    // decides: a record that formats to nothing shows 0, as a missing one does.
    if (!gcServices::editionFlag ("bowling"))
        score = info ? ZEK::intToWString (sumOfValues (values)) : L"-";
    else
        score = ZEK::intToWString (text.empty () ? 0 : progress->getScore (levelNumber - 1));
    setLabel (gui, kScore, score);
}

// --- KT_WINDOW_LEVEL

KT_WINDOW_LEVEL::~KT_WINDOW_LEVEL ()
{
    // Neither grid is the list's to delete: the score sheet is a member and
    // the level grid its pack's.
    removeObject (&scorePages);
    removeObject (levelPages);
}

void KT_WINDOW_LEVEL::onLoad (const pugi::xml_node& root)
{
    const pugi::xml_node description = root.child ("gPagesScore");
    const std::string file = description.attribute ("file").as_string ();
    // A sheet that names no layout has none to read: reading "" would end
    // the program as a broken resource does.
    if (file.empty ())
        return;
    // The window is the delegate just for the load, when createItem supplies gLevel_Score_Item
    // cells; onShowBegin looks for that type when it refreshes the sheet.
    scorePages.setDelegate (this);
    scorePages.loadFromResource (file);
    scorePages.setDelegate (nullptr);
    scorePages.setParentTransform (&windowTransform->transform);
    addObject (&scorePages);
}

ZCPagesItem* KT_WINDOW_LEVEL::createItem (const pugi::xml_node& node, int index)
{
    return new gLevel_Score_Item (node, index);
}

void KT_WINDOW_LEVEL::onShowBegin ()
{
    gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    gcPack* pack = catalogue ? catalogue->getCurrentPack () : nullptr;
    if (!pack)
        return;
    // Takes out a grid still held from an earlier show before the pointer is overwritten;
    // otherwise it would stay among the child objects with nothing here able to remove it.
    removeObject (levelPages);
    levelPages = pack->getLevelPages ();
    levelPages->setParentTransform (&windowTransform->transform);
    levelPages->activate ();
    // The level grid goes before the score sheet, which is added at load:
    // the grids keep one order however often the window opens.
    removeObject (&scorePages);
    addObject (levelPages);
    addObject (&scorePages);

    // The progress may be null, which refresh () and the total below both test for.
    gPackProgress* progress = catalogue->getPackProgress (pack->getName (), kCurrentList);
    for (ZCPagesItem* item : scorePages.getItems ())
        if (auto* cell = dynamic_cast<gLevel_Score_Item*> (item))
            cell->refresh (progress);

    // The sprite belongs to the window and depends on the current pack, so the previous one is
    // deleted and a new one made on every show that has a pack.
    delete background;
    background = new ZEK::G_SPRITE (pack->getBackground ());
    background->transform->setPosition (float (screenWidth ()) / 2.0f, float (screenHeight ()) / 2.0f, 0.0f);
    background->setHotSpot (ZEK::HS_MID, 0.0f, 0.0f);
    background->restoreTexture ();

    setLabel (gui, kTitle, gcServices::localised (pack->getName ()));
    if (progress)
        setLabel (gui, kTotal, ZEK::intToWString (progress->getTotalScore ()));
}

void KT_WINDOW_LEVEL::onShown ()
{
    // The way in from the packs leaves the black screen up; it comes down here, once the levels
    // are shown.
    if (manager)
        manager->hide ("window_black_screen", false);
}

void KT_WINDOW_LEVEL::onHidden ()
{
    // Null also after a show without a current pack, when nothing was borrowed. Clearing the
    // pointer at the end marks the grid as returned.
    if (!levelPages)
        return;
    levelPages->deactivate ();
    removeObject (levelPages);
    levelPages = nullptr;
}

void KT_WINDOW_LEVEL::onButton (int controlId)
{
    if (controlId != kBack)
        return;
    if (ZCTutorialManager* tutorial = gcServices::getTutorialManager ())
        tutorial->restartFromCheckpoint ();
    // The callback gets this as a void pointer and casts it back to KT_WINDOW_LEVEL. The class has
    // two bases, so the pointer passed must be of exactly that type, not of a base.
    gcServices::hideThroughBlackScreen (name.c_str (), this, &backToPacks);
}

void KT_WINDOW_LEVEL::backToPacks (void* self)
{
    ZCWindowManager* windows = static_cast<KT_WINDOW_LEVEL*> (self)->manager;
    if (windows)
    {
        // The windows are shown while the black screen still covers them; it is hidden last.
        windows->show ("window_background", false);
        windows->show ("packs", false);
        windows->hide ("window_black_screen", false);
    }
    if (gcServices::editionFlag ("f2p"))
        if (gcGame* game = gcServices::getGame ())
            game->showInterstitial ("LevelsScreenToPacksScreen");
}
