/*
 * Turns bus events and window scripts into trigger texts and sends the manager's step changes back
 * out as events. Handlers call fire, which may complete or cancel the current step and start the
 * next. The manager answers through the delegate methods, which update currentStep before they
 * send. Skipping takes two stages: confirmSkip opens a question and pauses the manager, and
 * onSkipAnswer later acts on the answer and resumes it.
 */
#include "game/app/tutorial_object.h"

#include "engine/ui/confirm_window.h"
#include "engine/ui/window_manager.h"
#include "game/app/services.h"
#include "game/cards/pack_catalogue.h"

gcTutorialObject::gcTutorialObject (ZCTutorialManager* manager, ZCWindowManager* windows)
    : manager (manager), windows (windows)
{
    listen (EV_BOARD_CLICKED, this, thunk<&gcTutorialObject::onBoardClicked>);
    listen (EV_CARDS_LANDED, this, thunk<&gcTutorialObject::onCardsLanded>);
    listen (EV_CARD_SELECTED, this, thunk<&gcTutorialObject::onCardSelected>);
    listen (EV_PAIR_REMOVED, this, thunk<&gcTutorialObject::onPairRemoved>);
    listen (EV_CHAIN_CARD_REMOVED, this, thunk<&gcTutorialObject::onChainCardRemoved>);
    listen (EV_CARDS_DEALT, this, thunk<&gcTutorialObject::onCardsDealt>);
    listen (EV_JOKER_USED, this, thunk<&gcTutorialObject::onJokerUsed>);
    listen (EV_SHUFFLE_USED, this, thunk<&gcTutorialObject::onShuffleUsed>);
    listen (EV_LEVEL_OPENED, this, thunk<&gcTutorialObject::onLevelOpened>);
    listen (EV_LEVEL_STARTED, this, thunk<&gcTutorialObject::onLevelStarted>);
    gcServices::joinBus (this);
    // The pointer given here comes back as the context of onScript, which casts it to this class.
    if (windows)
        windows->setScriptCallback (this, &onScript);
}

void gcTutorialObject::fire (const std::string& trigger)
{
    if (manager == nullptr)
        return;
    if (const ZCTutorialStep* step = manager->getCurrentStep ())
    {
        // Completion is tested first, so a trigger that fits both lists completes the step rather
        // than cancelling it.
        if (step->isCompleteTrigger (trigger))
            manager->completeCurrentStep ();
        else if (step->isHideTrigger (trigger))
            manager->cancelCurrentStep ();
    }
    // Asked for only now, because completing a step moves the next one on. After a cancel it is
    // the cancelled step, which the same trigger may reopen.
    const ZCTutorialStep* next = manager->getNextStep ();
    // A running step is usually also the next one. Without the comparison, a repeat of its opening
    // trigger would end it and start it again.
    if (next && next != manager->getCurrentStep () && next->isOpenTrigger (trigger))
        manager->startStep (next->index);
}

void gcTutorialObject::onScript (void* context, std::string script)
{
    static_cast<gcTutorialObject*> (context)->fire (script);
}

void gcTutorialObject::onSkipAnswer (bool yes)
{
    if (manager == nullptr)
        return;
    // skip works while the manager is paused, so resuming can wait until after it and serve both
    // answers.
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
    // When one step replaces another, this runs before onStepStarted, so the pointer goes through
    // null to the new step.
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
    const auto answer = thunk<&gcTutorialObject::onSkipAnswer>;
    if (windows && manager && windows->showConfirm ("tutorial_skip", this, answer, false))
        manager->pause ();
    // The answer comes later through onSkipAnswer; returning true would make the manager skip at
    // once.
    return false;
}

void gcTutorialObject::onTutorialFinished ()
{
    currentStep = nullptr;
    if (ZEK::gNotifier* bus = gcServices::getNotifier ())
        bus->send (EV_TUTORIAL_FINISHED, false);
}

void gcTutorialObject::onBoardClicked ()
{
    fire ("level.click");
}

void gcTutorialObject::onCardsLanded ()
{
    fire ("level.show");
}

void gcTutorialObject::onCardSelected (gcCard*)
{
    fire ("level.cards.select");
}

void gcTutorialObject::onPairRemoved (gcCard*, gcCard*)
{
    fire ("level.cards.compare");
}

void gcTutorialObject::onChainCardRemoved (gcCard*)
{
    // Shares its text with onPairRemoved, so a step waiting for it reacts to either kind of
    // removal.
    fire ("level.cards.compare");
}

void gcTutorialObject::onCardsDealt ()
{
    fire ("level.use.add_deck");
}

void gcTutorialObject::onJokerUsed ()
{
    fire ("level.use.joker");
}

void gcTutorialObject::onShuffleUsed (std::vector<int>*)
{
    fire ("level.use.shuffle");
}

void gcTutorialObject::onLevelOpened ()
{
    // The level index comes first: "open.pack.2.level.0" is level 2 of pack 0.
    const gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    if (catalogue == nullptr)
        return;
    fire ("open.pack." + std::to_string (catalogue->getCurrentLevelIndex ()) + ".level." +
          std::to_string (catalogue->getCurrentPackIndex ()));
}

void gcTutorialObject::onLevelStarted () {}
