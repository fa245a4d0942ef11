// The first-play tutorial: a list of steps read from a scenario file, each
// with an overlay, a trigger text that opens it, one that completes it and
// some that cancel it, and the manager that holds the steps and the player's
// progress through them. The manager tells a delegate about every change; the
// game's tutorial object turns game events and window scripts into triggers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/ui/gui_object.h"

class ZCTextTable;
class gPlayer_Solitaire;

class ZCTutorialStep
{
public:
    ZCTutorialStep () = default;
    ZCTutorialStep (const ZCTutorialStep&) = delete;
    ZCTutorialStep& operator= (const ZCTutorialStep&) = delete;

    // Attributes "open", "compleat", "hide" (texts separated by '|'),
    // "checkpoint" (a flag text); children "enabled_elements" (each child's
    // "name"), "disable_gui" and "hide_gui" (each child's "value") and "GUI"
    // (the overlay, its labels translated with table, which may be null).
    // False for an empty node. The index is the caller's.
    bool load (const pugi::xml_node& node, const ZCTextTable* table);

    // "any" matches every trigger.
    bool isOpenTrigger (const std::string& trigger) const;
    bool isCompleteTrigger (const std::string& trigger) const;
    // A piece "any" matches every trigger; an empty piece matches none.
    bool isHideTrigger (const std::string& trigger) const;
    bool isCheckpoint () const { return checkpoint; }

    // Names that the gameplay and the menu windows read while the step is
    // current: what they disable, hide or leave enabled.
    std::vector<std::string> disabledGui;
    std::vector<std::string> hiddenGui;
    std::vector<std::string> enabledElements;
    std::string openTrigger;
    std::string completeTrigger;
    std::vector<std::string> hideTriggers;
    ZEK::ZC_GUI_CONTAINER gui; // the overlay
    int index = 0;             // position in the file, from 0
    bool checkpoint = false;   // a restart point
};

// Told about each change of the tutorial's progress.
class ZITutorialDelegate
{
public:
    virtual ~ZITutorialDelegate () = default;
    virtual void onStepStarted (ZCTutorialStep* step) = 0;
    // The step stopped being current without being completed.
    virtual void onStepEnded (ZCTutorialStep* step) = 0;
    virtual void onStepCompleted (ZCTutorialStep* step) = 0;
    // Asked when the skip control is clicked; true skips at once.
    virtual bool confirmSkip () = 0;
    virtual void onTutorialFinished () = 0;
};

class ZCTutorialManager
{
public:
    ZCTutorialManager () = default;
    ZCTutorialManager (const ZCTutorialManager&) = delete;
    ZCTutorialManager& operator= (const ZCTutorialManager&) = delete;

    // One step per element child of root, indexed in file order; the steps
    // held before are dropped (a current one ended first) and the progress
    // starts over. False for a root without children (the tutorial then has
    // no steps).
    bool load (const pugi::xml_node& root, const ZCTextTable* table);

    // Not owned; null for none.
    void setDelegate (ZITutorialDelegate* value) { delegate = value; }
    ZITutorialDelegate* getDelegate () const { return delegate; }
    // Every change of the current player, null included: a current step is
    // ended through the delegate, then the progress starts over. Not owned;
    // without a player no step starts.
    void setPlayer (gPlayer_Solitaire* value);
    gPlayer_Solitaire* getPlayer () const { return player; }

    // Null without a current step.
    ZCTutorialStep* getCurrentStep () const;
    // The step after the last completed one, null past the end.
    ZCTutorialStep* getNextStep () const;
    int getCurrentIndex () const { return current; }
    int getPreviousIndex () const { return previous; }
    bool isPaused () const { return paused; }
    const std::vector<std::unique_ptr<ZCTutorialStep>>& getSteps () const { return steps; }

    // Nothing without a player, once the player has passed the tutorial or
    // for a negative index. An index past the last step marks the tutorial
    // passed and reports it finished; any other begins that step.
    void startStep (int index);
    // Ends a current step, then makes step index current (nothing for an
    // index out of range).
    void beginStep (int index);
    // The current step becomes the last completed one; after the last step
    // the tutorial is passed and finished.
    void completeCurrentStep ();
    // The current step ends; it is the next step again.
    void cancelCurrentStep ();
    // Completes the current step, then marks the tutorial passed and finished
    // unless it already is.
    void skip ();
    // Goes back to the latest restart point among the completed steps (step
    // 0 is never one) and begins it unless the tutorial is passed.
    void restartFromCheckpoint ();
    void pause () { paused = true; }
    void resume () { paused = false; }

    // The current step's overlay; each does nothing and answers false
    // without a current step or while paused. The key-up is taken only when
    // the skip control (id 3) reports; the delegate is then asked to confirm.
    bool onKeyDown (int key);
    bool onKeyUp (int key);
    bool onMouseMove ();
    void draw ();
    // Every step's overlay resources; the load may run on the loader thread.
    void loadResources ();
    void unloadResources ();

private:
    // The player has passed the tutorial; true without a player, who can
    // start nothing.
    bool isPassed () const;
    // Marks the player as passed (when there is one) and tells the delegate.
    void finish ();
    ZCTutorialStep* stepAt (int index) const;

    std::vector<std::unique_ptr<ZCTutorialStep>> steps;
    int current = -1;  // -1: no current step
    int previous = -1; // the last completed step, -1 for none
    ZITutorialDelegate* delegate = nullptr;
    gPlayer_Solitaire* player = nullptr;
    bool paused = false;
};
