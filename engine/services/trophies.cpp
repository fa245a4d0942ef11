/*
 * Reads trophies from XML and decides when an event unlocks one. An event enters through
 * ZCTrophyList::update, which finds the trophy by name; G_TROPHY::update then scores the event
 * against its single condition with evaluateCondition, and a score of 1 or more sets got. The list
 * sends the unlock event at that moment. got keeps a trophy from unlocking twice, until resetAll
 * clears it.
 */
#include "engine/services/trophies.h"

#include <cstring>

#include "engine/core/notifier.h"
#include "engine/data/strings.h"
#include "engine/services/text_flag.h"

namespace ZEK
{
namespace
{
// 1 or 0 for the comparing operators; -1 for "==", ">=" and unknown ones.
template <class T>
int compare (int op, T e, T c)
{
    switch (op)
    {
    case TOP_GREATER:
        return e > c ? 1 : 0;
    case TOP_LESS:
        return e < c ? 1 : 0;
    case TOP_NOT_EQUAL:
        return e == c ? 0 : 1; // a NaN differs
    case TOP_LESS_EQUAL:
        return e <= c ? 1 : 0;
    default:
        return -1;
    }
}

// The ratio of "==" and ">=" with the quotient q (used only for c != 0).
template <class T, class Quotient>
float ratio (int op, T e, T c, Quotient q)
{
    if (op != TOP_EQUAL && op != TOP_GREATER_EQUAL)
        return 0.0f;
    // Tested before q runs: the quotient comes as a callable so that no integer division by zero
    // takes place.
    if (c == T (0))
    {
        const bool met = op == TOP_EQUAL ? e == T (0) : e >= T (0);
        return met ? 1.0f : 0.0f;
    }
    return static_cast<float> (q ());
}

template <class T, class Quotient>
float evaluate (int op, T e, T c, Quotient q)
{
    // compare settles four operators; -1 hands "==" and ">=" to ratio. With c = 10 and e = 7 as
    // int, "<=" gives 1, while ">=" gives 7 / 10, which is 0.
    const int compared = compare (op, e, c);
    return compared >= 0 ? static_cast<float> (compared) : ratio (op, e, c, q);
}
}

G_TROPHY::G_TROPHY (const pugi::xml_node& node)
    : name (node.attribute ("name").value ()), gcId (node.attribute ("gc_id").value ()),
      desc (node.attribute ("desc").value ()), bonus (stringToInt (node.attribute ("bonus").value ()))
{
    openImage.textureName = node.attribute ("image_open").value ();
    closedImage.textureName = node.attribute ("image_close").value ();
    openImage.load (node.child ("image_open"));
    closedImage.load (node.child ("image_close"));
    // Without a "condition" child the list stays empty, and update then never grants the trophy.
    conditions = loadConditions (node.child ("condition"));
}

bool G_TROPHY::update (const G_TROPHY_CONDITION& event)
{
    // Refusing a trophy already got also keeps ZCTrophyList::update from announcing it again.
    if (got || conditions.size () != 1)
        return false;
    // For ">=" 100 on ints, an event of 99 scores 0 and one of 100 scores 1.
    got = evaluateCondition (conditions[0], event) >= 1.0f;
    return got;
}

int G_TROPHY::parseValueType (const char* text)
{
    // The index found is returned as the TROPHY_VALUE_TYPE value, so this order and the bound 4
    // must follow the enum.
    static const char* const kNames[] = {"bool", "float", "int", "uint"};
    for (int i = 0; text != nullptr && i < 4; ++i)
        if (std::strcmp (text, kNames[i]) == 0)
            return i;
    return TVT_BOOL;
}

int G_TROPHY::parseOperator (const char* text)
{
    // Same pairing with TROPHY_OPERATOR: "!=" stands at index 3, which is TOP_NOT_EQUAL.
    static const char* const kNames[] = {">", "<", "==", "!=", ">=", "<="};
    for (int i = 0; text != nullptr && i < 6; ++i)
        if (std::strcmp (text, kNames[i]) == 0)
            return i;
    return TOP_GREATER_EQUAL;
}

float G_TROPHY::evaluateCondition (const G_TROPHY_CONDITION& c, const G_TROPHY_CONDITION& e)
{
    if (c.name != e.name || c.op < TOP_GREATER || c.op > TOP_LESS_EQUAL)
        return 0.0f;
    // The condition's type chooses the field read on both sides; the event's own valueType and op
    // are not looked at. An event that filled only intValue therefore counts as 0 against a uint
    // condition.
    switch (c.valueType)
    {
    case TVT_BOOL:
    {
        const unsigned ev = e.boolValue ? 1u : 0u;
        const unsigned cv = c.boolValue ? 1u : 0u;
        const int compared = compare (c.op, ev, cv);
        return compared >= 0 ? static_cast<float> (compared) : (ev == cv ? 1.0f : 0.0f);
    }
    case TVT_FLOAT:
        return evaluate (c.op, e.floatValue, c.floatValue, [&] { return e.floatValue / c.floatValue; });
    case TVT_INT:
        return evaluate (c.op, e.intValue, c.intValue,
            [&] { return static_cast<int64_t> (e.intValue) / static_cast<int64_t> (c.intValue); });
    case TVT_UINT:
        return evaluate (c.op, e.uintValue, c.uintValue, [&] { return e.uintValue / c.uintValue; });
    default:
        return 0.0f;
    }
}

std::vector<G_TROPHY_CONDITION> G_TROPHY::loadConditions (const pugi::xml_node& first)
{
    std::vector<G_TROPHY_CONDITION> out;
    for (pugi::xml_node node = first; node; node = node.next_sibling ())
    {
        if (node.type () != pugi::node_element)
            continue;
        const pugi::xml_attribute type = node.attribute ("value_type");
        const pugi::xml_attribute value = node.attribute ("value");
        const pugi::xml_attribute op = node.attribute ("operator");
        // Skipped entries do not count: a trophy with two conditions, one of them incomplete, ends
        // up with one and can be got.
        if (!type || !value || !op)
            continue;
        G_TROPHY_CONDITION condition;
        condition.name = node.attribute ("name").value ();
        condition.valueType = parseValueType (type.value ());
        condition.op = parseOperator (op.value ());
        switch (condition.valueType)
        {
        case TVT_FLOAT:
            condition.floatValue = stringToFloat (value.value ());
            break;
        case TVT_INT:
            condition.intValue = stringToInt (value.value ());
            break;
        case TVT_UINT:
            condition.uintValue = stringToUint (value.value ());
            break;
        default:
            condition.boolValue = textFlag (value.value ());
            break;
        }
        out.push_back (condition);
    }
    return out;
}
}

ZCTrophyList::~ZCTrophyList ()
{
    for (ZEK::G_TROPHY* trophy : trophies)
        delete trophy;
}

bool ZCTrophyList::load (const pugi::xml_node& root)
{
    if (root.empty ())
        return false;
    for (const pugi::xml_node& node : root.children ())
        if (node.type () == pugi::node_element)
            trophies.push_back (new ZEK::G_TROPHY (node));
    return true;
}

ZEK::G_TROPHY* ZCTrophyList::find (const std::string& name)
{
    // Among duplicate names the first one loaded answers.
    for (ZEK::G_TROPHY* trophy : trophies)
        if (trophy->name == name)
            return trophy;
    return nullptr;
}

bool ZCTrophyList::update (const std::string& trophyName, const ZEK::G_TROPHY_CONDITION& event)
{
    ZEK::G_TROPHY* trophy = find (trophyName);
    if (trophy == nullptr)
        return false;
    const bool got = trophy->update (event);
    // got is already set here, so a receiver sees the trophy as unlocked; the list still owns it.
    // Without a notifier the unlock goes unreported, as later updates return false.
    if (got && notifier != nullptr)
        notifier->send<ZEK::G_TROPHY*> (EV_TROPHY_UNLOCKED, true, trophy);
    return got;
}

void ZCTrophyList::resetAll ()
{
    // No event is sent; each trophy can unlock, and be announced, again.
    for (ZEK::G_TROPHY* trophy : trophies)
        trophy->got = false;
}
