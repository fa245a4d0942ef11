// The base of every HUD window: a window that follows EV_PROPERTY_CHANGED
// and drives its GUI elements by rules from its description, bound to the
// current player's counters and the running level's properties; clicks on
// its elements send game commands through gcGame::doAction.
//
// Description: the root carries "_type" and "_name"; its "settings" hold
// "elements" (one child per record: attribute "id", key/value children
// "action", "link", "enable", "disable", "show", "hide") and "properties"
// (key/value children the subclasses read).
#pragma once

#include <string>
#include <vector>

#include "engine/core/notifier.h"
#include "engine/data/property_map.h"
#include "engine/data/variant.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/window.h"

class gcHUD_Base : public ZCWindow, public ZEK::gListener
{
public:
    // One element record, its rules parsed once when the settings are read.
    struct Element
    {
        int id = 0;
        ZCPropertyMap rules;
        bool hasAction = false;
        std::string action;
        bool hasLink = false;
        std::string link;
        // The '|'-separated pieces (empty pieces kept); has* tells whether
        // the rule is there at all.
        bool hasEnable = false, hasDisable = false, hasShow = false, hasHide = false;
        std::vector<std::string> enable, disable, show, hide;
    };

    // Listens to EV_PROPERTY_CHANGED and joins the services' bus.
    gcHUD_Base ();
    ~gcHUD_Base () override;
    gcHUD_Base (const gcHUD_Base&) = delete;
    gcHUD_Base& operator= (const gcHUD_Base&) = delete;

    // "elements" and "properties"; the store links are filled here.
    void onSettings (const pugi::xml_node& settings) override;
    void onButton (int controlId) override;

    // The property-change handler: the five rules of every element, then
    // onPropertyChanged.
    void applyRules (const char* name, const ZEK::gPlist* properties);
    // Every element with that id and an action: gcGame::doAction, in order.
    void runActions (int controlId);
    // Links of the form "store.ITEM.PROPERTY": the label gets the store
    // catalogue's text once.
    void applyStoreLinks ();

    // After the rules of every property change; empty here.
    virtual void onPropertyChanged (const char* name, const ZEK::gPlist* properties);

    // A value as the rules read it: an int as it is; a float truncated
    // toward zero and held in the i32 range (NaN 0); a bool 0 or 1; text,
    // anything else or null 0.
    static int readInt (const ZEK::gAny* value);
    // readInt of the key: "player_" keys from the current player (none: 0),
    // others from the gameplay's level properties (none: 0).
    static int readPiece (const std::string& key);

    std::vector<Element> elements;
    ZCPropertyMap properties;

protected:
    // The element of the window's own GUI with that id, or null.
    ZEK::ZC_GUI_OBJECT* findElement (int id) const;
    // The rules part of onSettings, for subclasses that replace it.
    void readElements (const pugi::xml_node& settings);
};
