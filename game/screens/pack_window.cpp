/*
 * Shows the catalogue's packs as a paged grid and opens the levels of the one clicked. Loading
 * adds one cell per pack, each borrowing the GUI its pack owns, and a show refreshes the cells
 * from the current player's progress. A click makes the pack current in the catalogue, which is
 * where the level window looks it up. Tutorial events arriving over the bus switch controls off
 * and on, and page sliding stays disabled until the tutorial is passed.
 */
#include "game/screens/pack_window.h"

#include "engine/data/strings.h"
#include "engine/data/text_table.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/label.h"
#include "engine/ui/page_number.h"
#include "engine/ui/window_manager.h"
#include "engine/ui/window_registry.h"
#include "game/app/game.h"
#include "game/app/services.h"
#include "game/app/tutorial.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/pack_progress.h"
#include "game/cards/player_solitaire.h"

// --- gcPagesItem_Pack ---

gcPagesItem_Pack::gcPagesItem_Pack (gcPack* pack) : pack (pack)
{
    id = uint32_t (pack->getIndex ());
    const ZCTextTable* table = gcServices::getTextTable ();
    title = table ? table->getWideText (pack->getName ())
                  : std::wstring (pack->getName ().begin (), pack->getName ().end ());
    gui = &pack->gui;
    // Under the cell's transform the pack's GUI moves with the cell.
    gui->root->transform->parent = &transform;
}

gcPagesItem_Pack::~gcPagesItem_Pack ()
{
    // The parent is cleared only if it is still this cell's, so a GUI that another cell has
    // meanwhile hung under itself stays attached there.
    if (gui && gui->root->transform->parent == &transform)
        gui->root->transform->parent = nullptr;
    gui = nullptr;
}

int gcPagesItem_Pack::message (int code, float x, float y, float z, intptr_t extra)
{
    if (code == ZEK::MSG_GET_WIDTH)
        return int (pack->getSize ().x);
    if (code == ZEK::MSG_GET_HEIGHT)
        return int (pack->getSize ().y);
    return ZCPagesItem::message (code, x, y, z, extra);
}

void gcPagesItem_Pack::refresh ()
{
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    if (!player)
        return;
    // A pack counts as opened when a progress record exists for the player's present difficulty,
    // so it may be open in one difficulty and locked in the other.
    const gPackProgress* progress = player->findPackProgress (pack->getName (), player->getDifficulty ());
    const bool opened = progress != nullptr;
    const int total = opened ? progress->getTotalScore () : 0;
    // A total of 120 with 300 to win gives "120/300", and an unopened pack "0/300". In the chain
    // edition the label of an unopened pack is blank, though scoreText still holds the text.
    scoreText = std::to_wstring (total) + L"/" + std::to_wstring (pack->getScoreToWin ());
    if (auto* label = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (gui->findById (kScore)))
        label->setText (!opened && gcServices::editionFlag ("chain") ? std::wstring () : scoreText);
    gui->setEnabled (opened);
}

// --- gcWindow_Pack ---

gcWindow_Pack::gcWindow_Pack ()
{
    // The handlers are registered before the bus is joined, so the first event it delivers already
    // finds them.
    listen (EV_TUTORIAL_STEP_STARTED, this, thunk<&gcWindow_Pack::onStepStarted>);
    listen (EV_TUTORIAL_STEP_COMPLETED, this, thunk<&gcWindow_Pack::onStepCompleted>);
    listen (EV_TUTORIAL_STEP_ENDED, this, thunk<&gcWindow_Pack::onStepEnded>);
    listen (EV_TUTORIAL_FINISHED, this, thunk<&gcWindow_Pack::onTutorialFinished>);
    gcServices::joinBus (this);
}

void gcWindow_Pack::onLoad (const pugi::xml_node& root)
{
    if (!loadGrid (root))
        return;
    // The page-number id is only noted here, because onGuiLoaded is where the element is looked
    // up. Without a grid it stays 0, which means none.
    addPacks ();
    pageNumberId = ZEK::stringToInt (root.child ("gPages").attribute ("gui").value ());
}

void gcWindow_Pack::addPacks ()
{
    // The loop ends at the first null pack, so the indices must run from 0 without a gap. The GUI
    // is rebuilt once, after the last cell.
    if (const gcPackCatalogue* catalogue = gcServices::getPackCatalogue ())
        for (unsigned i = 0; gcPack* pack = catalogue->getPack (i); ++i)
            pages.addItem (new gcPagesItem_Pack (pack));
    pages.rebuildGui ();
}

void gcWindow_Pack::onGuiLoaded (const pugi::xml_node& guiNode)
{
    if (auto* widget = dynamic_cast<ZCGUI_PageNumber*> (pageNumberId ? gui->findById (pageNumberId) : nullptr))
        pages.setPageNumber (widget);
    gcPagedWindow::onGuiLoaded (guiNode);
}

void gcWindow_Pack::onShowBegin ()
{
    if (gPlayer_Solitaire* player = gcServices::getCurrentPlayer ())
    {
        // Difficulty 1 is hard and any other value counts as normal, so the two marks are never
        // switched on together here.
        const bool hard = player->getDifficulty () == 1;
        if (ZEK::ZC_GUI_OBJECT* normalMark = gui->findById (kNormalMark))
            normalMark->setVisible (!hard);
        if (ZEK::ZC_GUI_OBJECT* hardMark = gui->findById (kHardMark))
            hardMark->setVisible (hard);
        pages.refreshItems ();
        pages.setSlideEnabled (player->passed_tutorial != 0);
    }
    // Forgets an earlier Back, so that a later hide for another reason does not open the main
    // menu.
    backToMenu = false;
}

void gcWindow_Pack::onShown ()
{
    // The pages are limited to the current one during transitions: the limit is lifted here and
    // set again when hiding begins.
    pages.setCurrentPageOnly (false);
}

void gcWindow_Pack::onHideBegin ()
{
    pages.setCurrentPageOnly (true);
}

void gcWindow_Pack::onHidden ()
{
    if (backToMenu)
        if (gcGame* game = gcServices::getGame ())
            game->showMainMenu (false);
}

void gcWindow_Pack::onButton (int controlId)
{
    if (controlId != kBack)
        return;
    backToMenu = false;
    if (ZCTutorialManager* tutorial = gcServices::getTutorialManager ())
        tutorial->restartFromCheckpoint ();
    ZCWindowManager::hideWindow (*this, false);
    // Read by onHidden when the hide is done. The hide that leads to the levels does not set it,
    // so no menu appears behind them.
    backToMenu = true;
}

ZCPagesItem* gcWindow_Pack::createItem (const pugi::xml_node&, int)
{
    return nullptr;
}

void gcWindow_Pack::onItemClicked (ZCPagesItem* item)
{
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    if (!player || !catalogue || !item)
        return;
    // The cell's id is the pack's index. The pack must be made current before
    // getCurrentPackProgress is asked, since the answer decides between the levels and the lock
    // notice. Before the tutorial is passed, a locked pack just gives the click sound.
    catalogue->setCurrentPackByIndex (int (item->id));
    gcServices::playSound ("btnclick");
    if (catalogue->getCurrentPackProgress ())
        gcServices::hideThroughBlackScreen ("packs", this, &openLevels);
    else if (player->passed_tutorial)
        if (ZCWindowManager* windows = gcServices::getWindowManager ())
            windows->show ("pack_lock", false);
}

void gcWindow_Pack::openLevels (void*)
{
    if (ZCWindowManager* windows = gcServices::getWindowManager ())
    {
        windows->unloadResources ("levels");
        windows->show ("levels", false);
        // The level window brings its own background, so the shared one goes once the levels are
        // requested. The black screen is left for that window's onShown to hide.
        windows->hide ("window_background", false);
    }
    if (gcServices::editionFlag ("f2p"))
        if (gcGame* game = gcServices::getGame ())
            game->showInterstitial ("PacksScreenToLevelsScreen");
}

void gcWindow_Pack::onStepStarted (ZCTutorialStep* step)
{
    if (!step)
        return;
    switches.switchOff (gui, name, *step, true);
    // Pages count from 0, so the step that opens the packs starts on the first page.
    if (step->isOpenTrigger ("open.packs"))
        pages.setPage (0);
}

void gcWindow_Pack::onStepCompleted (ZCTutorialStep*)
{
    switches.switchOn ();
}

void gcWindow_Pack::onStepEnded (ZCTutorialStep*)
{
    switches.restore ();
}

void gcWindow_Pack::onTutorialFinished ()
{
    switches.switchOn ();
    // onShowBegin sets sliding only at the next show, so a window open at the end of the tutorial
    // has to be released here.
    pages.setSlideEnabled (true);
}

ZCWindow* gcWindow_Pack::create ()
{
    return new gcWindow_Pack;
}

void gcWindow_Pack::registerType (const std::string& typeName)
{
    // Assigning through the key replaces any creator already registered under the same name.
    ZCWindowCreatorRegistry::map ()[typeName] = &gcWindow_Pack::create;
}
