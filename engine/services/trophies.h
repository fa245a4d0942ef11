// Trophies (achievements): read from the edition's trophy file, judged against
// the game's trophy events (a trophy name, an event name and a value). A
// trophy with exactly one condition is got once an event meets it; got stays
// until resetAll. Read once on the loader thread; nothing is acquired, the
// images take their textures when the trophy windows restore them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/media/animation.h"

namespace ZEK
{
class gNotifier;

enum TROPHY_VALUE_TYPE
{
    TVT_BOOL = 0,
    TVT_FLOAT = 1,
    TVT_INT = 2,
    TVT_UINT = 3,
};

enum TROPHY_OPERATOR
{
    TOP_GREATER = 0,       // ">"
    TOP_LESS = 1,          // "<"
    TOP_EQUAL = 2,         // "=="
    TOP_NOT_EQUAL = 3,     // "!="
    TOP_GREATER_EQUAL = 4, // ">="
    TOP_LESS_EQUAL = 5,    // "<="
};

// A trophy's condition, or an event (which fills the value of the
// condition's type; the game fills intValue). Names must be equal to match.
struct G_TROPHY_CONDITION
{
    std::string name;
    bool boolValue = false;
    float floatValue = 0.0f;
    int32_t intValue = 0;
    uint32_t uintValue = 0;
    int valueType = TVT_BOOL;
    int op = TOP_GREATER;
};

struct G_TROPHY
{
    std::string name;  // the game's key for it
    std::string gcId;  // its id at the game-center service
    std::string desc;  // localisation key of its description
    G_ANIMATION openImage;   // shown once got
    G_ANIMATION closedImage; // shown before
    int32_t bonus = 0;       // money paid when got
    bool got = false;
    std::vector<G_TROPHY_CONDITION> conditions; // file order

    // Attributes name, gc_id, desc, bonus, image_open and image_close (the
    // texture names); children image_open and image_close (animation
    // descriptions); the child "condition" and every element after it as
    // conditions. Absent keys leave fields empty or 0.
    explicit G_TROPHY (const pugi::xml_node& node);
    G_TROPHY (const G_TROPHY&) = delete;
    G_TROPHY& operator= (const G_TROPHY&) = delete;

    bool isGot () const { return got; }
    G_ANIMATION* getOpenImage () { return &openImage; }
    G_ANIMATION* getClosedImage () { return &closedImage; }

    // False when already got or without exactly one condition; else got
    // becomes whether the condition's ratio for event reaches 1.
    bool update (const G_TROPHY_CONDITION& event);

    // "bool", "float", "int", "uint"; anything else (null too) is bool.
    static int parseValueType (const char* text);
    // ">", "<", "==", "!=", ">=", "<="; anything else (null too) is ">=".
    static int parseOperator (const char* text);
    // How far event e goes towards condition c: 0 for other names, an
    // unknown type or operator. Comparisons give 1 or 0 (signed for int,
    // unsigned for bool and uint; a NaN differs from everything). For
    // numbers "==" and ">=" give the ratio e / c (integer quotients for int
    // and uint, in 64 bits so INT_MIN / -1 is 2^31); with c = 0 they give 1
    // exactly when e == 0, respectively e >= 0. For bool both test e == c.
    static float evaluateCondition (const G_TROPHY_CONDITION& c, const G_TROPHY_CONDITION& e);
    // first and every element after it; those lacking "value_type", "value"
    // or "operator" are skipped.
    static std::vector<G_TROPHY_CONDITION> loadConditions (const pugi::xml_node& first);
};
}

class ZCTrophyList
{
public:
    ZCTrophyList () = default;
    ~ZCTrophyList ();
    ZCTrophyList (const ZCTrophyList&) = delete;
    ZCTrophyList& operator= (const ZCTrophyList&) = delete;

    // False for an empty node; else one trophy per child element, appended.
    bool load (const pugi::xml_node& root);
    ZEK::G_TROPHY* find (const std::string& name);
    // The named trophy's update; when it is got and a notifier is set,
    // EV_TROPHY_UNLOCKED goes out with the trophy. False for unknown names.
    bool update (const std::string& trophyName, const ZEK::G_TROPHY_CONDITION& event);
    void resetAll ();
    // The bus for unlock events; none after construction.
    void setNotifier (ZEK::gNotifier* bus) { notifier = bus; }

    std::vector<ZEK::G_TROPHY*> trophies; // owned, file order

private:
    ZEK::gNotifier* notifier = nullptr;
};
