// The game's side of the tutorial: it turns game events and window scripts
// into trigger texts for the tutorial manager and reports the manager's
// changes on the event bus (the services' bus, looked up at each report).
#pragma once

#include <string>
#include <vector>

#include "engine/core/notifier.h"
#include "game/app/tutorial.h"

class ZCWindowManager;
class gcCard;

class gcTutorialObject : public ZEK::gListener, public ZITutorialDelegate
{
public:
    // Listens to the game events of the trigger table on the services' bus
    // (when there is one) and becomes windows' script receiver. manager and
    // windows are not owned; windows may be null (no skip question then).
    gcTutorialObject (ZCTutorialManager* manager, ZCWindowManager* windows);
    gcTutorialObject (const gcTutorialObject&) = delete;
    gcTutorialObject& operator= (const gcTutorialObject&) = delete;

    // Completes or cancels the current step when the trigger matches it,
    // then starts the next step when it opens on the trigger: one trigger
    // can complete a step and open the following one.
    void fire (const std::string& trigger);
    // A window manager's script receiver; context is the tutorial object.
    static void onScript (void* context, std::string script);
    // The skip question's answer: yes skips; the tutorial resumes either way.
    void onSkipAnswer (bool yes);

    void onStepStarted (ZCTutorialStep* step) override;
    void onStepEnded (ZCTutorialStep* step) override;
    void onStepCompleted (ZCTutorialStep* step) override;
    // Shows the confirm window "tutorial_skip" and pauses the tutorial while
    // it is up (not when there is no such window); false: the answer decides.
    bool confirmSkip () override;
    void onTutorialFinished () override;

    // The step last reported started, null once it ended.
    ZCTutorialStep* getCurrentStep () const { return currentStep; }
    ZCTutorialManager* getManager () const { return manager; }

private:
    void onBoardClicked ();
    void onCardsLanded ();
    void onCardSelected (gcCard* card);
    void onPairRemoved (gcCard* first, gcCard* second);
    void onChainCardRemoved (gcCard* card);
    void onCardsDealt ();
    void onJokerUsed ();
    void onShuffleUsed (std::vector<int>* values);
    void onLevelOpened ();
    void onLevelStarted ();

    ZCTutorialStep* currentStep = nullptr;
    ZCTutorialManager* manager;
    ZCWindowManager* windows;
};
