/*
 * Lets the player pick a difficulty and leads on to the next screen. Showing the window fills both
 * totals and may start the tutorial, whose step events come back over the bus and switch controls
 * off and on. A button only records the choice and hides the window; the hide hook then opens the
 * menu or the packs.
 */
#include "game/screens/game_mode_window.h"

#include "engine/data/strings.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/label.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/services.h"
#include "game/app/tutorial.h"
#include "game/cards/player_solitaire.h"

KT_WINDOW_GAME_MODE::KT_WINDOW_GAME_MODE ()
{
    listen (EV_TUTORIAL_STEP_STARTED, this, thunk<&KT_WINDOW_GAME_MODE::onStepStarted>);
    listen (EV_TUTORIAL_STEP_COMPLETED, this, thunk<&KT_WINDOW_GAME_MODE::onStepCompleted>);
    listen (EV_TUTORIAL_STEP_ENDED, this, thunk<&KT_WINDOW_GAME_MODE::onStepEnded>);
    gcServices::joinBus (this);
}

KT_WINDOW_GAME_MODE::~KT_WINDOW_GAME_MODE () = default;

void KT_WINDOW_GAME_MODE::showScore (int labelId, std::wstring& format, int score)
{
    auto* label = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (gui->findById (labelId));
    if (!label)
        return;
    // The format is kept before the label is first overwritten; otherwise the second showing would
    // find an already filled number in place of the directive.
    if (format.empty ())
        format = label->getText ();
    if (!ZEK::formatMatches (format.c_str (), "d"))
    {
        label->setText (format);
        return;
    }
    std::wstring text;
    ZEK::formatWString (text, format.c_str (), score);
    label->setText (text);
}

void KT_WINDOW_GAME_MODE::onShowBegin ()
{
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    if (!player)
        return;
    showScore (kScoreNormal, easyFormat, player->getTotalScoreEasy ());
    showScore (kScoreHard, hardFormat, player->getTotalScoreHard ());
    if (!player->passed_tutorial)
        if (ZCTutorialManager* tutorial = gcServices::getTutorialManager ())
            tutorial->startStep (0);
}

void KT_WINDOW_GAME_MODE::onHideBegin ()
{
    // Runs for a hide from elsewhere too, and then follows the flag's last value, which is true
    // until a mode has been chosen.
    if (backToMenu)
    {
        if (gcGame* game = gcServices::getGame ())
            game->showMainMenu (false);
    }
    else if (manager)
        manager->show ("packs", false);
}

void KT_WINDOW_GAME_MODE::onButton (int controlId)
{
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    switch (controlId)
    {
    case kBack:
        // Set before the hide, because onHideBegin reads it to pick the next screen.
        backToMenu = true;
        ZCWindowManager::hideWindow (*this, false);
        break;
    case kNormal:
    case kHard:
        if (!player)
            break;
        if (controlId == kHard && !player->isHardModeUnlocked ())
        {
            // The notice is its own callback context, so the static handler can hide it without
            // this window.
            if (ZCWindow* notice = manager ? manager->show ("mode_select_pack_lock", false) : nullptr)
                notice->setEventCallback (ZEK::GUI_EVENT_CLICK, notice, &onNoticeClicked);
            // The mode window stays open and the difficulty is unchanged.
            break;
        }
        player->setDifficulty (controlId == kHard ? 1 : 0);
        backToMenu = false;
        ZCWindowManager::hideWindow (*this, false);
        break;
    default: break;
    }
}

void KT_WINDOW_GAME_MODE::onNoticeClicked (void* notice, int)
{
    ZCWindowManager::hideWindow (*static_cast<ZCWindow*> (notice), false);
}

void KT_WINDOW_GAME_MODE::onStepStarted (ZCTutorialStep* step)
{
    if (step)
        switches.switchOff (gui, name, *step, false);
}

void KT_WINDOW_GAME_MODE::onStepCompleted (ZCTutorialStep*)
{
    switches.switchOn ();
}

void KT_WINDOW_GAME_MODE::onStepEnded (ZCTutorialStep*)
{
    switches.restore ();
}
