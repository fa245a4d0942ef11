/*
 * Ties the controls of a HUD window to property values through rules from its settings. onSettings
 * reads the rules and fills the labels linked to the store; property changes then go through
 * applyRules, which updates text, enabled state and visibility. Controls are looked up by id each
 * time rather than kept as pointers, and an element without a control is skipped. Button presses
 * take a separate path, to the actions of the elements with that id.
 */
#include "game/hud/hud_base.h"

#include <cstdint>

#include <pugixml.hpp>

#include "engine/data/math.h"
#include "engine/data/strings.h"
#include "engine/services/store_items.h"
#include "engine/ui/label.h"
#include "game/app/game.h"
#include "game/app/gameplay.h"
#include "game/app/services.h"
#include "game/cards/player_solitaire.h"

namespace
{
// Splits at '|', empty pieces kept (a trailing separator gives no empty last piece).
std::vector<std::string> pieces (const std::string& text)
{
    const std::deque<std::string> parts = ZEK::splitString (text, '|', true);
    return std::vector<std::string> (parts.begin (), parts.end ());
}

bool contains (const std::vector<std::string>& list, const char* name)
{
    for (const std::string& piece : list)
        if (piece == name)
            return true;
    return false;
}
}

gcHUD_Base::gcHUD_Base ()
{
    listen (EV_PROPERTY_CHANGED, this, thunk<&gcHUD_Base::applyRules>);
    gcServices::joinBus (this);
}

gcHUD_Base::~gcHUD_Base () = default;

void gcHUD_Base::readElements (const pugi::xml_node& settings)
{
    // A second call replaces the rules. Without an "elements" node the list stays empty.
    elements.clear ();
    for (const pugi::xml_node& child : settings.child ("elements").children ())
    {
        if (child.type () != pugi::node_element)
            continue;
        Element element;
        element.id = child.attribute ("id").as_int (0);
        element.rules.loadFromXml (child);
        // Values are read as the description wrote them, even "true" and
        // "false", which the map would keep as flags.
        for (const pugi::xml_node& rule : child.children ())
        {
            if (rule.type () != pugi::node_element)
                continue;
            const std::string key = rule.attribute ("key").as_string ();
            const std::string value = rule.attribute ("value").as_string ();
            // The has flags tell a rule with an empty value from no rule at all. When a key
            // repeats, the last one counts.
            if (key == "action")
                element.hasAction = true, element.action = value;
            else if (key == "link")
                element.hasLink = true, element.link = value;
            else if (key == "enable")
                element.hasEnable = true, element.enable = pieces (value);
            else if (key == "disable")
                element.hasDisable = true, element.disable = pieces (value);
            else if (key == "show")
                element.hasShow = true, element.show = pieces (value);
            else if (key == "hide")
                element.hasHide = true, element.hide = pieces (value);
        }
        elements.push_back (std::move (element));
    }
}

void gcHUD_Base::onSettings (const pugi::xml_node& settings)
{
    readElements (settings);
    applyStoreLinks ();
    properties.loadFromXml (settings.child ("properties"));
}

ZEK::ZC_GUI_OBJECT* gcHUD_Base::findElement (int id) const
{
    ZEK::ZC_GUI_CONTAINER* container = getGui ();
    return container ? container->findById (id) : nullptr;
}

void gcHUD_Base::applyStoreLinks ()
{
    gcGame* game = gcServices::getGame ();
    for (const Element& element : elements)
    {
        if (!element.hasLink)
            continue;
        // dynamic_cast gives null both for a missing control and for one that is not a label, so
        // one test covers both.
        ZEK::ZC_GUI_WLABEL* label = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (findElement (element.id));
        if (!label)
            continue;
        // A link "store.a.b" becomes the path "a", "b" for the store lookup. A link with another
        // first part is left to applyRules, which compares the whole link with the property name.
        std::deque<std::string> path = ZEK::splitString (element.link, '.', true);
        if (path.empty () || path.front () != "store")
            continue;
        path.pop_front ();
        if (!game)
            continue;
        if (ZCPropertyValue* value = game->getStoreItems ()->getProperty (path))
            label->setText (value->asString ());
    }
}

// Tries int, then float, then bool. A string or other kind counts as 0, which the disable and hide
// rules take as a reason to enable or show.
int gcHUD_Base::readInt (const ZEK::gAny* value)
{
    if (const int* i = ZEK::gAnyPointer<int> (value))
        return *i;
    if (const float* f = ZEK::gAnyPointer<float> (value))
        return ZEK::truncToInt (double (*f));
    if (const bool* b = ZEK::gAnyPointer<bool> (value))
        return *b ? 1 : 0;
    return 0;
}

int gcHUD_Base::readPiece (const std::string& key)
{
    // rfind limited to position 0 is a starts-with test: "player_money" is read from the player, a
    // key without the prefix from the level.
    if (key.rfind ("player_", 0) == 0)
    {
        // Levels run without a player too: its counters then read 0.
        gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
        return player ? readInt (player->properties.get (key.c_str ())) : 0;
    }
    gcGame* game = gcServices::getGame ();
    gcGameplay* gameplay = game ? game->getGameplay () : nullptr;
    return gameplay ? readInt (gameplay->getLevelProperties ()->get (key.c_str ())) : 0;
}

void gcHUD_Base::applyRules (const char* name, const ZEK::gPlist* list)
{
    if (name == nullptr || list == nullptr)
        return;
    const ZEK::gAny* changed = list->get (name);
    const int changedInt = readInt (changed);
    for (const Element& element : elements)
    {
        ZEK::ZC_GUI_OBJECT* object = findElement (element.id);
        if (!object)
            continue;
        // When the list has no entry of that name, the label is emptied.
        if (element.hasLink && element.link == name)
            if (ZEK::ZC_GUI_WLABEL* label = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (object))
                label->setText (changed ? changed->toString () : std::string ());
        // Unlike the rules below, enable depends on all its keys: a change of one has each read
        // again, and all must be above 0. With two keys at 5 and 0, positive is 1 of 2 and the
        // control is disabled.
        if (element.hasEnable && contains (element.enable, name))
        {
            size_t positive = 0;
            for (const std::string& piece : element.enable)
                if (readPiece (piece) > 0)
                    ++positive;
            object->setEnabled (positive == element.enable.size ());
        }
        // Runs after enable, so for a key in both lists this rule decides: a 3 may enable above,
        // then disables here. Hide overrides show in the same way.
        if (element.hasDisable)
            for (const std::string& piece : element.disable)
                if (piece == name)
                    object->setEnabled (changedInt == 0);
        // Any non-zero value shows, -1 included, while enable wants more than 0.
        if (element.hasShow)
            for (const std::string& piece : element.show)
                if (piece == name)
                    object->setVisible (changedInt != 0);
        if (element.hasHide)
            for (const std::string& piece : element.hide)
                if (piece == name)
                    object->setVisible (changedInt == 0);
    }
    onPropertyChanged (name, list);
}

// Does nothing here; applyRules calls it last, after its loop over the elements.
void gcHUD_Base::onPropertyChanged (const char*, const ZEK::gPlist*)
{
}

void gcHUD_Base::onButton (int controlId)
{
    runActions (controlId);
}

void gcHUD_Base::runActions (int controlId)
{
    // Copied: an action may reload or delete windows.
    std::vector<std::string> actions;
    for (const Element& element : elements)
        if (element.id == controlId && element.hasAction)
            actions.push_back (element.action);
    // Uses only the local copies and a static call, so the loop does not depend on this HUD still
    // existing after an action.
    for (const std::string& action : actions)
        gcGame::doAction (action.c_str ());
}
