#include "game/app/tutorial_object.h"

#include "engine/ui/confirm_window.h"
#include "engine/ui/window_manager.h"
#include "game/app/services.h"
#include "game/cards/pack_catalogue.h"

namespace
{
gcTutorialObject& self (void* context)
{
    return *static_cast<gcTutorialObject*> (context);
}
}

gcTutorialObject::gcTutorialObject (ZCTutorialManager* manager, ZCWindowManager* windows)
    : manager (manager), windows (windows)
{
    listen (EV_BOARD_CLICKED, this, &onBoardClicked);
    listen (EV_CARDS_LANDED, this, &onCardsLanded);
    listen (EV_CARD_SELECTED, this, &onCardSelected);
    listen (EV_PAIR_REMOVED, this, &onPairRemoved);
    listen (EV_CHAIN_CARD_REMOVED, this, &onChainCardRemoved);
    listen (EV_CARDS_DEALT, this, &onCardsDealt);
    listen (EV_JOKER_USED, this, &onJokerUsed);
    listen (EV_SHUFFLE_USED, this, &onShuffleUsed);
    listen (EV_LEVEL_OPENED, this, &onLevelOpened);
    listen (EV_LEVEL_STARTED, this, &onLevelStarted);
    gcServices::joinBus (this);
    if (windows)
        windows->setScriptCallback (this, &onScript);
}

void gcTutorialObject::fire (const std::string& trigger)
{
    if (manager == nullptr)
        return;
    if (const ZCTutorialStep* step = manager->getCurrentStep ())
    {
        if (step->isCompleteTrigger (trigger))
            manager->completeCurrentStep ();
        else if (step->isHideTrigger (trigger))
            manager->cancelCurrentStep ();
    }
    const ZCTutorialStep* next = manager->getNextStep ();
    if (next && next != manager->getCurrentStep () && next->isOpenTrigger (trigger))
        manager->startStep (next->index);
}

void gcTutorialObject::onScript (void* context, std::string script)
{
    self (context).fire (script);
}

void gcTutorialObject::onSkipAnswer (bool yes)
{
    if (manager == nullptr)
        return;
    if (yes)
        manager->skip ();
    manager->resume ();
}

void gcTutorialObject::onStepStarted (ZCTutorialStep* step)
{
    currentStep = step;
    if (ZEK::gNotifier* bus = gcServices::getNotifier ())
        bus->send<ZCTutorialStep*> (EV_TUTORIAL_STEP_STARTED, false, step);
}

void gcTutorialObject::onStepEnded (ZCTutorialStep* step)
{
    currentStep = nullptr;
    if (ZEK::gNotifier* bus = gcServices::getNotifier ())
        bus->send<ZCTutorialStep*> (EV_TUTORIAL_STEP_ENDED, false, step);
}

void gcTutorialObject::onStepCompleted (ZCTutorialStep* step)
{
    currentStep = nullptr;
    if (ZEK::gNotifier* bus = gcServices::getNotifier ())
        bus->send<ZCTutorialStep*> (EV_TUTORIAL_STEP_COMPLETED, false, step);
}

bool gcTutorialObject::confirmSkip ()
{
    // Paused only while the question is up: without the window nothing
    // would ever resume the overlay.
    const auto answer = [] (void* context, bool yes) { self (context).onSkipAnswer (yes); };
    if (windows && manager && windows->showConfirm ("tutorial_skip", this, answer, false))
        manager->pause ();
    return false;
}

void gcTutorialObject::onTutorialFinished ()
{
    currentStep = nullptr;
    if (ZEK::gNotifier* bus = gcServices::getNotifier ())
        bus->send (EV_TUTORIAL_FINISHED, false);
}

void gcTutorialObject::onBoardClicked (void* context)
{
    self (context).fire ("level.click");
}

void gcTutorialObject::onCardsLanded (void* context)
{
    self (context).fire ("level.show");
}

void gcTutorialObject::onCardSelected (void* context, gcCard*)
{
    self (context).fire ("level.cards.select");
}

void gcTutorialObject::onPairRemoved (void* context, gcCard*, gcCard*)
{
    self (context).fire ("level.cards.compare");
}

void gcTutorialObject::onChainCardRemoved (void* context, gcCard*)
{
    self (context).fire ("level.cards.compare");
}

void gcTutorialObject::onCardsDealt (void* context)
{
    self (context).fire ("level.use.add_deck");
}

void gcTutorialObject::onJokerUsed (void* context)
{
    self (context).fire ("level.use.joker");
}

void gcTutorialObject::onShuffleUsed (void* context, std::vector<int>*)
{
    self (context).fire ("level.use.shuffle");
}

void gcTutorialObject::onLevelOpened (void* context)
{
    // The level index comes first: "open.pack.2.level.0" is level 2 of pack 0.
    const gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    if (catalogue == nullptr)
        return;
    self (context).fire ("open.pack." + std::to_string (catalogue->getCurrentLevelIndex ()) + ".level." +
                         std::to_string (catalogue->getCurrentPackIndex ()));
}

void gcTutorialObject::onLevelStarted (void*) {}
