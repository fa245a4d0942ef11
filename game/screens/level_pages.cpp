/*
 * Builds a pack's level cells and decides which of them can be played. Each cell refreshes its
 * look from the current pack's progress, while a click checks the rules again on its own before
 * starting the level. The hard mode order therefore stands in both refresh and onItemClicked, and
 * the two must change together.
 */
#include "game/screens/level_pages.h"

#include <memory>
#include <utility>

#include "engine/data/strings.h"
#include "engine/ui/label.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/score_text.h"
#include "game/app/services.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/pack_progress.h"
#include "game/cards/player_solitaire.h"

namespace
{
constexpr int kNumberLabel = 2;
constexpr int kScoreLabel = 3;

void showText (ZEK::ZC_GUI_CONTAINER* gui, int labelId, const std::wstring& text)
{
    if (!gui)
        return;
    if (auto* label = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (gui->findById (labelId)))
        label->setText (text);
}

bool hardMode ()
{
    const gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    return player && player->getDifficulty () == 1;
}

gPackProgress* currentProgress ()
{
    gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    return catalogue ? catalogue->getCurrentPackProgress () : nullptr;
}

void startLevel (int index)
{
    if (gcGame* game = gcServices::getGame ())
        game->startLevel (index, "");
}

// The answer to "levels_confirm_from_begin": yes plays the pack again from
// its first level.
void onRestartChoice (void*, bool yes)
{
    if (!yes)
        return;
    // Reset comes before the start, so the level begins with the pack's progress already cleared.
    // Starting directly also skips onItemClicked and its question.
    if (gPackProgress* progress = currentProgress ())
        progress->reset ();
    startLevel (0);
}
}

gLevel_Item::gLevel_Item (const pugi::xml_node& node, int index, bool number)
    : ZCPagesItem (node, nullptr), showNumber (number),
      separator (pugi::as_wide (node.attribute ("spaces").value ())), numberText (ZEK::intToWString (index + 1))
{
    id = static_cast<uint32_t> (index);
    showText (gui, kNumberLabel, numberText);
    showText (gui, kScoreLabel, std::wstring ());
}

void gLevel_Item::activate ()
{
    ZCPagesItem::activate ();
    refresh ();
}

// Starts out open and then only closes: first for a missing record, then for hard mode's order.
void gLevel_Item::refresh ()
{
    const int index = int (id);
    scoreText.clear ();
    bool opened = true;
    gPackProgress* progress = currentProgress ();
    if (progress)
    {
        gLevelInfo* info = progress->getLevel (index);
        opened = info != nullptr;
        if (info)
        {
            // The catalogue needs no null check here, since the progress was obtained from it.
            gcPack* current = gcServices::getPackCatalogue ()->getCurrentPack ();
            scoreText = formatPackLevelScoreText (info, current ? current->getLevel (index) : nullptr, separator);
        }
    }
    // With last_level 3, cells 0 and 4 pass this test and the others close; with -1 the records
    // alone decide. A cell closed above stays closed.
    if (hardMode ())
    {
        // Hard mode keeps an order that only its progress knows.
        if (!progress)
            opened = false;
        else if (index != 0 && progress->last_level != -1 && progress->last_level + 1 != index)
            opened = false;
    }
    showText (gui, kScoreLabel, scoreText);
    showText (gui, kNumberLabel, !showNumber && !opened ? std::wstring () : numberText);
    if (gui)
        gui->setEnabled (opened);
}

ZCPagesItem* gPages_Level::createItem (const pugi::xml_node& node, int index)
{
    return new gLevel_Item (node, index, pack && pack->getShowLevelNumber ());
}

void gPages_Level::onItemClicked (ZCPagesItem* item)
{
    // Recorded before any check, so it also names a cell whose click is then refused, or null.
    clickedItem = item;
    gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    gcPack* current = catalogue ? catalogue->getCurrentPack () : nullptr;
    if (!item || !player || !current)
        return;
    const int index = int (item->id);
    if (!player->getLevelInfo (current->getName (), index, -1))
        return;
    if (hardMode ())
    {
        gPackProgress* progress = catalogue->getCurrentPackProgress ();
        if (!progress)
            return;
        // Before anything is played every recorded level may start, as the
        // cells show.
        const int last = progress->last_level;
        // After level 3 only index 4 or 0 gets past this line, so replaying level 3 itself is
        // refused.
        if (index != 0 && last != -1 && index != last + 1)
            return;
        // A record for the second level means the pack is under way, so the start is left to
        // onRestartChoice and this click ends without one.
        if (index == 0 && progress->getLevel (1))
        {
            if (ZCWindowManager* windows = gcServices::getWindowManager ())
                windows->showConfirm ("levels_confirm_from_begin", this, &onRestartChoice, false);
            return;
        }
    }
    gcServices::playSound ("btnclick");
    startLevel (index);
}

gLevelGrid makeLevelGrid (gcPack* owner)
{
    auto grid = std::make_unique<gPages_Level> (owner);
    gLevelGrid made;
    // The typed pointer is taken before the move empties grid; it views the object that pages owns
    // and is valid only as long as that lives.
    made.levels = grid.get ();
    made.pages = std::move (grid);
    return made;
}
