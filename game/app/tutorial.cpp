/*
 * Reads tutorial steps from XML and moves one player through them, with at most one step current.
 * Progress is two indices: current, -1 while no step runs, and previous, the last completed step.
 * Completing a step advances previous while cancelling leaves it alone, so a cancelled step comes
 * up again as previous + 1. The delegate is told of each change before or after the indices move,
 * and input and drawing go to the current step's overlay unless the manager is paused.
 */
#include "game/app/tutorial.h"

#include <cstring>

#include "engine/data/strings.h"
#include "engine/services/text_flag.h"
#include "engine/ui/gui_loader.h"
#include "game/cards/player_solitaire.h"

namespace
{
bool matches (const std::string& expected, const std::string& trigger)
{
    return expected == trigger || expected == "any";
}

// Every element child's attribute, appended to out.
void readNames (const pugi::xml_node& list, const char* attribute, std::vector<std::string>& out)
{
    // Text and comment nodes are skipped, but an element without the attribute still adds an empty
    // string.
    for (const pugi::xml_node& child : list.children ())
        if (child.type () == pugi::node_element)
            out.push_back (child.attribute (attribute).value ());
}
}

bool ZCTutorialStep::load (const pugi::xml_node& node, const ZCTextTable* table)
{
    if (!node)
        return false;
    openTrigger = node.attribute ("open").value ();
    completeTrigger = node.attribute ("compleat").value ();
    const char* hide = node.attribute ("hide").value ();
    if (*hide != '\0')
        for (std::string& piece : ZEK::splitString (hide, '|', true))
            hideTriggers.push_back (std::move (piece));
    checkpoint = ZEK::textFlag (node.attribute ("checkpoint").value ());

    for (const pugi::xml_node& child : node.children ())
    {
        if (child.type () != pugi::node_element)
            continue;
        const char* name = child.name ();
        if (std::strcmp (name, "enabled_elements") == 0)
            readNames (child, "name", enabledElements);
        else if (std::strcmp (name, "disable_gui") == 0)
            readNames (child, "value", disabledGui);
        else if (std::strcmp (name, "hide_gui") == 0)
            readNames (child, "value", hiddenGui);
        else if (std::strcmp (name, "GUI") == 0)
        {
            ZEK::loadGui (&gui, child, nullptr);
            ZEK::localizeGui (gui.root, table);
        }
    }
    return true;
}

bool ZCTutorialStep::isOpenTrigger (const std::string& trigger) const
{
    return matches (openTrigger, trigger);
}

bool ZCTutorialStep::isCompleteTrigger (const std::string& trigger) const
{
    return matches (completeTrigger, trigger);
}

bool ZCTutorialStep::isHideTrigger (const std::string& trigger) const
{
    for (const std::string& piece : hideTriggers)
        if (!piece.empty () && matches (piece, trigger))
            return true;
    return false;
}

bool ZCTutorialManager::load (const pugi::xml_node& root, const ZCTextTable* table)
{
    // Must come before clear: the delegate is handed a pointer to the ending step, which clear
    // destroys.
    cancelCurrentStep ();
    steps.clear ();
    current = previous = -1;
    for (const pugi::xml_node& node : root.children ())
    {
        if (node.type () != pugi::node_element)
            continue;
        auto step = std::make_unique<ZCTutorialStep> ();
        // The result can be ignored, since load fails only on an empty node and this one is an
        // element.
        step->load (node, table);
        step->index = static_cast<int> (steps.size ());
        steps.push_back (std::move (step));
    }
    return !steps.empty ();
}

void ZCTutorialManager::setPlayer (gPlayer_Solitaire* value)
{
    // A step left current would keep its input block on the screens.
    cancelCurrentStep ();
    player = value;
    current = previous = -1;
}

ZCTutorialStep* ZCTutorialManager::stepAt (int index) const
{
    // The value -1, meaning no step, ends up here, so callers can pass current or previous + 1
    // unchecked.
    if (index < 0 || static_cast<size_t> (index) >= steps.size ())
        return nullptr;
    return steps[static_cast<size_t> (index)].get ();
}

ZCTutorialStep* ZCTutorialManager::getCurrentStep () const
{
    return stepAt (current);
}

ZCTutorialStep* ZCTutorialManager::getNextStep () const
{
    // From the initial -1 this gives step 0, and with step 2 completed it gives step 3. While a
    // step started in order is running, the result is that same step, because starting leaves
    // previous alone.
    return stepAt (previous + 1);
}

bool ZCTutorialManager::isPassed () const
{
    return player == nullptr || player->passed_tutorial != 0;
}

void ZCTutorialManager::finish ()
{
    if (player)
        player->passed_tutorial = 1;
    if (delegate)
        delegate->onTutorialFinished ();
}

void ZCTutorialManager::startStep (int index)
{
    if (isPassed () || index < 0)
        return;
    if (static_cast<size_t> (index) >= steps.size ())
        finish ();
    else
        beginStep (index);
}

void ZCTutorialManager::beginStep (int index)
{
    // Looked up before the running step is ended, so an index out of range leaves that step
    // running.
    ZCTutorialStep* step = stepAt (index);
    if (step == nullptr)
        return;
    if (ZCTutorialStep* ending = getCurrentStep ())
        if (delegate)
            delegate->onStepEnded (ending);
    // Changed between the two reports: onStepEnded still finds the old step current, onStepStarted
    // the new one.
    current = index;
    if (delegate)
        delegate->onStepStarted (step);
}

void ZCTutorialManager::completeCurrentStep ()
{
    ZCTutorialStep* step = getCurrentStep ();
    if (step == nullptr)
        return;
    // The step stays current during the delegate calls below. The local copy keeps previous tied
    // to the completed step even if a callback changes current.
    const int index = current;
    if (delegate)
        delegate->onStepCompleted (step);
    if (static_cast<size_t> (index) + 1 == steps.size ())
        finish ();
    previous = index;
    current = -1;
}

void ZCTutorialManager::cancelCurrentStep ()
{
    ZCTutorialStep* step = getCurrentStep ();
    if (step == nullptr)
        return;
    if (delegate)
        delegate->onStepEnded (step);
    current = -1;
}

void ZCTutorialManager::skip ()
{
    completeCurrentStep ();
    // Completing the last step has already called finish, and this check keeps the end from being
    // reported twice.
    if (!isPassed ())
        finish ();
}

void ZCTutorialManager::restartFromCheckpoint ()
{
    // The running step is not a candidate itself. With step 5 current and step 3 a checkpoint, the
    // loop tries 4, then 3, sets previous to 2 and begins 3, so completing it leads on to 4 again.
    const int from = current > 0 ? current - 1 : previous;
    for (int i = from; i >= 1; --i)
    {
        const ZCTutorialStep* step = stepAt (i);
        if (step && step->isCheckpoint ())
        {
            previous = i - 1;
            if (!isPassed ())
                beginStep (i);
            return;
        }
    }
}

bool ZCTutorialManager::onKeyDown (int key)
{
    (void) key; // the overlay asks the input object
    ZCTutorialStep* step = getCurrentStep ();
    if (step == nullptr || paused)
        return false;
    return step->gui.onKeyDown () != nullptr;
}

bool ZCTutorialManager::onKeyUp (int key)
{
    (void) key;
    ZCTutorialStep* step = getCurrentStep ();
    if (step == nullptr || paused)
        return false;
    const ZEK::ZS_GUI_EVENT_RECORD* record = step->gui.onKeyUp ();
    if (record == nullptr || record->id != 3)
        return false;
    if (delegate && delegate->confirmSkip ())
        skip ();
    // The release counts as taken even when the delegate declines the skip.
    return true;
}

bool ZCTutorialManager::onMouseMove ()
{
    ZCTutorialStep* step = getCurrentStep ();
    if (step == nullptr || paused)
        return false;
    return step->gui.onMouseMove () != nullptr;
}

void ZCTutorialManager::draw ()
{
    ZCTutorialStep* step = getCurrentStep ();
    if (step == nullptr || paused)
        return;
    step->gui.draw ();
}

void ZCTutorialManager::loadResources ()
{
    // beginStep restores nothing itself, so the overlays of all steps are restored here, current
    // or not.
    for (const auto& step : steps)
        step->gui.restoreResources ();
}

void ZCTutorialManager::unloadResources ()
{
    for (const auto& step : steps)
        step->gui.releaseResources ();
}
