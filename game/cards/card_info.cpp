#include "game/cards/card_info.h"

#include "engine/data/strings.h"

namespace
{
constexpr double kRadiansPerDegree = 0.017453292519943295;

void readIds (const pugi::xml_node& card, const char* name, std::vector<int32_t>& out)
{
    for (pugi::xml_node child = card.child (name); child; child = child.next_sibling (name))
        out.push_back (ZEK::stringToInt (child.text ().get ()));
}
}

gCardInfo& gCardInfo::operator= (const gCardInfo& other)
{
    if (this == &other)
        return *this;
    const gCardValue kept = value;
    isSpecial = other.isSpecial;
    bonus = other.bonus;
    jokered = other.jokered;
    selected = other.selected;
    hovered = other.hovered;
    flying = other.flying;
    removed = other.removed;
    faceUp = other.faceUp;
    id = other.id;
    zLayer = other.zLayer;
    value = other.value != kNoCardValue ? other.value : kept;
    position = other.position;
    angle = other.angle;
    under = other.under;
    over = other.over;
    return *this;
}

void gCardInfo::reset ()
{
    *this = gCardInfo ();
    value = kNoCardValue; // the assignment above keeps a value; a reset does not
}

bool gCardInfo::load (const pugi::xml_node& card)
{
    id = card.attribute ("id").as_int (0);
    zLayer = card.attribute ("zLayer").as_int (0);
    position.set (card.attribute ("x").as_float (0.0f), card.attribute ("y").as_float (0.0f));
    angle = float (double (card.attribute ("angle").as_float (0.0f)) * kRadiansPerDegree);
    // Level files can hold any number here; a value off the sheet would show
    // a back or sample outside it, so it counts as "no assigned value".
    const int assigned = card.attribute ("assignedValue").as_int (0);
    value = isCardValue (assigned) ? assigned : kNoCardValue;
    isSpecial = card.attribute ("isSpecial").as_bool (false);
    readIds (card, "under", under);
    readIds (card, "over", over);
    faceUp = over.empty ();
    return true;
}
