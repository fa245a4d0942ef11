/*
 * Checks trophies from XML to unlocking. A condition and an event share the type
 * G_TROPHY_CONDITION, and evaluateCondition weighs one against the other as a float, where 0 means
 * not met. The list reads trophies with their conditions, update looks a trophy up by name and
 * hands it an event, and a trophy once got stays so until resetAll. With a notifier set, the
 * update that unlocks a trophy also sends EV_TROPHY_UNLOCKED, which UnlockProbe records.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/notifier.h"
#include "engine/services/trophies.h"
#include "tests/services/loaded_list.h"

using ZEK::G_TROPHY;
using ZEK::G_TROPHY_CONDITION;

namespace
{
// A condition (or event) of one type holding v.
G_TROPHY_CONDITION value (int type, double v, int op = ZEK::TOP_GREATER)
{
    // Only the member belonging to the type is written and the others keep their defaults, which
    // lets the reading test compare all four.
    G_TROPHY_CONDITION out;
    out.valueType = type;
    out.op = op;
    switch (type)
    {
    case ZEK::TVT_BOOL:
        out.boolValue = v != 0.0;
        break;
    case ZEK::TVT_FLOAT:
        out.floatValue = static_cast<float> (v);
        break;
    case ZEK::TVT_INT:
        out.intValue = static_cast<int32_t> (v);
        break;
    case ZEK::TVT_UINT:
        // Converting a negative double straight to an unsigned type is undefined, so it goes
        // through int64_t and wraps: -1 becomes 4294967295.
        out.uintValue = static_cast<uint32_t> (static_cast<int64_t> (v));
        break;
    default:
        // Reached by the table's type 4. Its values 1 and 5 would meet ">" if the type were taken
        // for an int, so the expected 0 shows the type is refused.
        out.intValue = static_cast<int32_t> (v);
        break;
    }
    return out;
}

using Trophies = LoadedList<ZCTrophyList>;

G_TROPHY_CONDITION intEvent (int v, const char* name = "")
{
    // Type and operator stay at their defaults; only name and value differ between events.
    G_TROPHY_CONDITION e;
    e.name = name;
    e.intValue = v;
    return e;
}

class UnlockProbe : public ZEK::gListener
{
public:
    // The handler is static and has no object of its own, so this is passed along as the context
    // that heard casts back.
    UnlockProbe () { listen (EV_TROPHY_UNLOCKED, this, &UnlockProbe::heard); }
    std::vector<G_TROPHY*> heardTrophies;

private:
    static void heard (void* context, G_TROPHY* trophy)
    {
        static_cast<UnlockProbe*> (context)->heardTrophies.push_back (trophy);
    }
};
}

TEST (Trophies, ConditionRatios)
{
    using namespace ZEK;
    const double nan = std::numeric_limits<double>::quiet_NaN ();
    // c is the condition's value and e the event's. "==" and ">=" answer e divided by c, the other
    // operators 1 or 0. With ints 9 / 10 truncates to 0 and is not met, while 25 / 10 gives 2;
    // floats keep the fraction, so 2.0 / 2.5 is 0.8. A c of 0 cannot divide, so there the answer
    // is a plain 1 or 0.
    const struct
    {
        int type;
        int op;
        double c;
        double e;
        float ratio;
    } cases[] = {
        // ratios of "==" and ">=", integer quotients truncated
        {TVT_INT, TOP_GREATER_EQUAL, 10, 9, 0.0f},
        {TVT_INT, TOP_GREATER_EQUAL, 10, 10, 1.0f},
        {TVT_INT, TOP_GREATER_EQUAL, 10, 25, 2.0f},
        {TVT_INT, TOP_EQUAL, 10, 15, 1.0f},
        {TVT_INT, TOP_EQUAL, -4, 9, -2.0f},
        {TVT_UINT, TOP_GREATER_EQUAL, 3, 2, 0.0f},
        {TVT_UINT, TOP_GREATER_EQUAL, 3, 6, 2.0f},
        {TVT_FLOAT, TOP_GREATER_EQUAL, 2.5, 2.0, 0.8f},
        {TVT_FLOAT, TOP_EQUAL, 2.0, 5.0, 2.5f},
        {TVT_BOOL, TOP_GREATER_EQUAL, 1, 1, 1.0f},
        {TVT_BOOL, TOP_GREATER_EQUAL, 1, 0, 0.0f},
        {TVT_BOOL, TOP_GREATER_EQUAL, 0, 1, 0.0f},
        {TVT_BOOL, TOP_EQUAL, 0, 0, 1.0f},
        // a value of 0: "==" met by 0 only, ">=" by what is not below 0
        {TVT_INT, TOP_EQUAL, 0, 0, 1.0f},
        {TVT_INT, TOP_EQUAL, 0, 5, 0.0f},
        {TVT_INT, TOP_GREATER_EQUAL, 0, 5, 1.0f},
        {TVT_INT, TOP_GREATER_EQUAL, 0, 0, 1.0f},
        {TVT_INT, TOP_GREATER_EQUAL, 0, -3, 0.0f},
        {TVT_UINT, TOP_EQUAL, 0, 0, 1.0f},
        {TVT_UINT, TOP_EQUAL, 0, 7, 0.0f},
        {TVT_UINT, TOP_GREATER_EQUAL, 0, 4294967295.0, 1.0f},
        {TVT_FLOAT, TOP_EQUAL, 0, 0, 1.0f},
        {TVT_FLOAT, TOP_EQUAL, 0, 0.5, 0.0f},
        {TVT_FLOAT, TOP_GREATER_EQUAL, 0, 2, 1.0f},
        {TVT_FLOAT, TOP_GREATER_EQUAL, 0, -0.5, 0.0f},
        {TVT_FLOAT, TOP_GREATER_EQUAL, 0, nan, 0.0f},
        {TVT_FLOAT, TOP_EQUAL, 0, nan, 0.0f},
        // the quotient that overflows 32 bits
        {TVT_INT, TOP_GREATER_EQUAL, -1, INT_MIN, 2147483648.0f},
        {TVT_INT, TOP_EQUAL, -1, INT_MIN, 2147483648.0f},
        // signed against unsigned
        {TVT_INT, TOP_GREATER, 1, -1, 0.0f},
        {TVT_UINT, TOP_GREATER, 1, -1, 1.0f},
        {TVT_INT, TOP_LESS, 0, -1, 1.0f},
        {TVT_UINT, TOP_LESS, 1, -1, 0.0f},
        {TVT_UINT, TOP_LESS_EQUAL, 4294967295.0, 4294967295.0, 1.0f},
        {TVT_INT, TOP_LESS_EQUAL, 3, 4, 0.0f},
        // comparisons
        {TVT_BOOL, TOP_GREATER, 0, 1, 1.0f},
        {TVT_BOOL, TOP_GREATER, 1, 1, 0.0f},
        {TVT_BOOL, TOP_LESS, 1, 0, 1.0f},
        {TVT_BOOL, TOP_NOT_EQUAL, 1, 0, 1.0f},
        {TVT_BOOL, TOP_LESS_EQUAL, 0, 1, 0.0f},
        {TVT_FLOAT, TOP_NOT_EQUAL, 2.5, 2.5, 0.0f},
        {TVT_FLOAT, TOP_NOT_EQUAL, 2.5, nan, 1.0f},
        {TVT_FLOAT, TOP_GREATER, 2.5, nan, 0.0f},
        {TVT_UINT, TOP_NOT_EQUAL, 3, 3, 0.0f},
        // outside the tables
        {TVT_INT, 6, 1, 5, 0.0f},
        {TVT_INT, -1, 1, 5, 0.0f},
        {4, TOP_GREATER, 1, 5, 0.0f},
    };
    // An event of -1 shows why the type matters: as an int it is not above 1, as a uint it is
    // 4294967295 and is. INT_MIN / -1 is 2147483648, one more than an int32_t holds, so that
    // quotient cannot be formed in 32 bits.
    for (const auto& k : cases)
    {
        const G_TROPHY_CONDITION c = value (k.type, k.c, k.op);
        const G_TROPHY_CONDITION e = value (k.type, k.e);
        EXPECT_FLOAT_EQ (G_TROPHY::evaluateCondition (c, e), k.ratio)
            << "type " << k.type << " op " << k.op << " c " << k.c << " e " << k.e;
    }
}

TEST (Trophies, NamesMustMatch)
{
    // The value would meet the condition in each call below, 5 / 1 being 5, so a 0 can only come
    // from the names. A missing name does not match a named condition, nor does a part of it, but
    // two empty names match.
    G_TROPHY_CONDITION c = value (ZEK::TVT_INT, 1, ZEK::TOP_GREATER_EQUAL);
    c.name = "jokers";
    EXPECT_EQ (G_TROPHY::evaluateCondition (c, intEvent (5)), 0.0f);
    EXPECT_EQ (G_TROPHY::evaluateCondition (c, intEvent (5, "joker")), 0.0f);
    EXPECT_EQ (G_TROPHY::evaluateCondition (c, intEvent (5, "jokers")), 5.0f);
    c.name.clear ();
    EXPECT_EQ (G_TROPHY::evaluateCondition (c, intEvent (5)), 5.0f);
}

TEST (Trophies, ReadsTrophiesAndConditions)
{
    // Conditions start at the first condition element, so note is skipped; from there on the tag
    // no longer matters, and later and the last image_open are read as conditions too. Of these
    // thirteen elements the three that lack a type, a value or an operator are dropped, which
    // leaves ten.
    Trophies t ("<trophies>"
                "<trophy name='joker_01' gc_id='gc.joker_01' desc='joker_01_desc' bonus='20'"
                " image_open='data medal.png' image_close='data locked.png'>"
                "<image_open><ANIMATION grid='2 1' frames='2'/></image_open>"
                "<image_close><FILE>data other.png</FILE><ANIMATION/></image_close>"
                "<note value_type='int' value='1' operator='&gt;'/>"
                "<condition name='jokers' value_type='int' value='-3' operator='&lt;='/>"
                "<condition value_type='uint' value='-1' operator='!='/>"
                "<condition value_type='int' value='99999999999' operator='=='/>"
                "<condition value_type='float' value='2.5' operator='&lt;'/>"
                "<condition value_type='bool' value='yes' operator='&gt;'/>"
                "<condition value_type='bool' value='0' operator='&gt;'/>"
                "<condition value_type='Int' value='True' operator='=&gt;'/>"
                "<condition value_type='int' value='abc' operator='&gt;='/>"
                "<condition value='1' operator='&gt;'/>"
                "<condition value_type='int' operator='&gt;'/>"
                "<condition value_type='int' value='1'/>"
                "<later value_type='uint' value='7' operator='&lt;'/>"
                "text"
                "<image_open value_type='float' value='-1.5' operator='&gt;'/>"
                "</trophy>"
                "<bare/>"
                "</trophies>");
    ASSERT_TRUE (t.loaded);
    ASSERT_EQ (t.list.trophies.size (), 2u);
    const G_TROPHY& trophy = *t.list.trophies[0];
    EXPECT_EQ (trophy.name, "joker_01");
    EXPECT_EQ (trophy.gcId, "gc.joker_01");
    EXPECT_EQ (trophy.desc, "joker_01_desc");
    EXPECT_EQ (trophy.bonus, 20);
    EXPECT_FALSE (trophy.isGot ());
    // The attribute names the texture, the child's FILE may rename it;
    // nothing is acquired.
    EXPECT_EQ (trophy.openImage.textureName, "data medal.png");
    EXPECT_EQ (trophy.openImage.frameCount, 2);
    EXPECT_EQ (trophy.openImage.grid.x, 2);
    EXPECT_EQ (trophy.closedImage.textureName, "data other.png");
    EXPECT_FALSE (trophy.openImage.isLoaded ());
    EXPECT_FALSE (trophy.closedImage.isLoaded ());

    using namespace ZEK;
    // The texts as they are read: -1 as a uint wraps to 4294967295, 99999999999 is held at
    // INT_MAX, and "abc" as an int gives 0. Type names are matched by case, so "Int" is unknown
    // and falls back to bool, as the unknown operator falls back to ">=".
    const struct
    {
        const char* name;
        int type;
        int op;
        double v;
    } expected[] = {
        {"jokers", TVT_INT, TOP_LESS_EQUAL, -3},
        {"", TVT_UINT, TOP_NOT_EQUAL, 4294967295.0},
        {"", TVT_INT, TOP_EQUAL, INT_MAX},
        {"", TVT_FLOAT, TOP_LESS, 2.5},
        {"", TVT_BOOL, TOP_GREATER, 1},
        {"", TVT_BOOL, TOP_GREATER, 0},
        {"", TVT_BOOL, TOP_GREATER_EQUAL, 1}, // unknown type and operator
        {"", TVT_INT, TOP_GREATER_EQUAL, 0},
        {"", TVT_UINT, TOP_LESS, 7},
        {"", TVT_FLOAT, TOP_GREATER, -1.5},
    };
    // Fatal on a mismatch, because the loop indexes the conditions by the expected table's size.
    ASSERT_EQ (trophy.conditions.size (), std::size (expected));
    for (std::size_t i = 0; i < std::size (expected); ++i)
    {
        const G_TROPHY_CONDITION& c = trophy.conditions[i];
        const G_TROPHY_CONDITION want = value (expected[i].type, expected[i].v, expected[i].op);
        EXPECT_EQ (c.name, expected[i].name) << i;
        EXPECT_EQ (c.valueType, want.valueType) << i;
        EXPECT_EQ (c.op, want.op) << i;
        // All four members are compared whatever the type, so a value stored in the wrong one
        // shows up.
        EXPECT_EQ (c.boolValue, want.boolValue) << i;
        EXPECT_EQ (c.floatValue, want.floatValue) << i;
        EXPECT_EQ (c.intValue, want.intValue) << i;
        EXPECT_EQ (c.uintValue, want.uintValue) << i;
    }

    const G_TROPHY& bare = *t.list.trophies[1];
    EXPECT_EQ (bare.name, "");
    EXPECT_EQ (bare.bonus, 0);
    EXPECT_EQ (bare.openImage.textureName, "");
    EXPECT_TRUE (bare.conditions.empty ());
}

TEST (Trophies, EmptyNodes)
{
    ZCTrophyList list;
    // The null node gives false, whereas the empty trophies element at the end of this case loads
    // with true and no trophies.
    EXPECT_FALSE (list.load (pugi::xml_node ()));
    EXPECT_TRUE (list.trophies.empty ());
    EXPECT_EQ (list.find (""), nullptr);
    EXPECT_FALSE (list.update ("", intEvent (1)));

    G_TROPHY empty {pugi::xml_node ()};
    EXPECT_EQ (empty.name, "");
    EXPECT_TRUE (empty.conditions.empty ());
    // With no conditions there is nothing to meet, so an event does not unlock the trophy.
    EXPECT_FALSE (empty.update (intEvent (1)));
    EXPECT_EQ (G_TROPHY::loadConditions (pugi::xml_node ()).size (), 0u);

    Trophies t ("<trophies/>");
    EXPECT_TRUE (t.loaded);
    EXPECT_TRUE (t.list.trophies.empty ());
}

TEST (Trophies, GotOnceUntilReset)
{
    Trophies t ("<t>"
                "<a name='one'><condition value_type='int' value='10' operator='&gt;='/></a>"
                "<a name='none'/>"
                "<a name='two'><condition value_type='int' value='1' operator='&gt;='/>"
                "<condition value_type='int' value='1' operator='&gt;='/></a>"
                "<a name='incomplete'><condition value_type='int' operator='&gt;='/></a>"
                "<a name='one' bonus='5'><condition value_type='int' value='1' operator='&gt;='/></a>"
                "</t>");
    ZCTrophyList& list = t.list;
    ASSERT_EQ (list.trophies.size (), 5u);
    // Two trophies are called one; the first in the document is the one found.
    EXPECT_EQ (list.find ("one"), list.trophies[0]);
    EXPECT_EQ (list.find ("absent"), nullptr);

    // No event value unlocks these. none has no condition, two has a pair that would each be met
    // from 1 upwards, and incomplete lost its only condition while loading because it has no
    // value.
    for (const char* never : {"none", "two", "incomplete"})
    {
        for (int v : {0, 1, 10, 1000})
            EXPECT_FALSE (list.update (never, intEvent (v))) << never << " " << v;
        EXPECT_FALSE (list.find (never)->isGot ()) << never;
    }

    G_TROPHY& one = *list.trophies[0];
    // 9 / 10 truncates to 0, then 10 / 10 is 1 and unlocks. The 25 further down would meet the
    // condition as well, but update answers true only when the trophy becomes got, not while it
    // already is.
    EXPECT_FALSE (list.update ("one", intEvent (9)));
    EXPECT_FALSE (one.isGot ());
    EXPECT_TRUE (list.update ("one", intEvent (10)));
    EXPECT_TRUE (one.isGot ());
    EXPECT_FALSE (list.update ("one", intEvent (25)));
    EXPECT_TRUE (one.isGot ());
    // The second one asks for just 1 and would have been met by 9, so it shows that update reaches
    // the first match alone.
    EXPECT_FALSE (list.trophies[4]->isGot ());
    EXPECT_FALSE (list.update ("absent", intEvent (10)));

    list.resetAll ();
    EXPECT_FALSE (one.isGot ());
    // After the reset the condition is weighed afresh: 3 / 10 is 0, 30 / 10 is 3.
    EXPECT_FALSE (list.update ("one", intEvent (3)));
    EXPECT_TRUE (list.update ("one", intEvent (30)));
}

TEST (Trophies, UnlockGoesOutOnceWithANotifier)
{
    Trophies t ("<t><a name='one'><condition value_type='int' value='2' operator='&gt;='/></a></t>");
    ZEK::gNotifier bus;
    UnlockProbe probe;
    bus.addListener (&probe);

    // Without a notifier the trophy is still got, only nobody hears of it. The reset that follows
    // is needed, since a trophy already got would not unlock again and the probe would stay empty.
    EXPECT_TRUE (t.list.update ("one", intEvent (2)));
    EXPECT_TRUE (probe.heardTrophies.empty ()); // no notifier yet
    t.list.resetAll ();

    t.list.setNotifier (&bus);
    EXPECT_FALSE (t.list.update ("one", intEvent (1)));
    EXPECT_TRUE (probe.heardTrophies.empty ());
    EXPECT_TRUE (t.list.update ("one", intEvent (3)));
    EXPECT_FALSE (t.list.update ("one", intEvent (4)));
    // Of the three updates since the notifier was set, 1 falls short, 3 unlocks and 4 comes when
    // the trophy is already got, so one message is heard. It carries the list's own trophy, not a
    // copy.
    ASSERT_EQ (probe.heardTrophies.size (), 1u);
    EXPECT_EQ (probe.heardTrophies[0], t.list.trophies[0]);
    EXPECT_TRUE (bus.queue.empty ()); // delivered at once, nothing left for a flush
}
