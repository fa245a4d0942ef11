/*
 * Checks how a card reads its description, keeps its value, picks the quads it draws, flies and
 * shakes. Tests without drawing build a card on a null or textureless sheet and read its public
 * fields. The drawing tests go through CardDrawTest, which turns recorded texture coordinates back
 * into sheet cell numbers. Cards move only when update is called, by the global g_frameTime, so a
 * test sets that before its first update. Shake settings are static, so every shake test sets them
 * before shake and puts zeros back at its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "game/cards/card.h"
#include "game/cards/card_sheet.h"
#include "tests/cards/cards_fixture.h"
#include "tests/media/sprite_fixture.h"

namespace
{
constexpr float kPi = 3.14159265358979f;

// The returned node is only a handle into doc, so doc has to outlive it. Parsing into the same doc
// again drops the earlier tree, which is why callers load a card from the node before they parse
// the next one.
pugi::xml_node parse (pugi::xml_document& doc, const std::string& text)
{
    EXPECT_TRUE (doc.load_string (text.c_str ()));
    return doc.document_element ();
}

// Runs frames of 1/60 s until the card has neither flights nor shakes.
int settle (gcCard& card, int maxFrames = 2000)
{
    g_frameTime = 1.0f / 60.0f;
    int frames = 0;
    // The cap keeps a movement that never ends from hanging the test run: 2000 frames are about 33
    // s of card time. A result equal to maxFrames therefore means the card did not come to rest.
    while ((card.hasFlights () || !card.bots.empty ()) && frames < maxFrames)
    {
        card.update ();
        ++frames;
    }
    return frames;
}

gFlyParams route (float fromX, float fromY, float toX, float toY, float time, float delay = 0.0f)
{
    gFlyParams p;
    p.time = time;
    // Equal bounds leave one possible delay, so the flight's timing is the same in every run.
    p.delayMinMax.set (delay, delay);
    ZS_TRANSFORM from;
    from.setPosition (fromX, fromY, 0.0f);
    ZS_TRANSFORM to;
    to.setPosition (toX, toY, 0.0f);
    p.setRoute (from, to);
    return p;
}
}

TEST (CardInfo, LoadReadsTheCardElement)
{
    struct Case
    {
        const char* xml;
        int id, value;
        float angle;
        std::vector<int32_t> under, over;
        bool faceUp, special;
    };
    // A missing assignedValue reads as 0, while -1 or a number off the sheet gives -1, the mark
    // for no value. Angles are written in degrees and kept in radians, so 90 becomes 1.5707963. An
    // empty under element still adds the id 0, and a card with an over list comes out face down.
    const Case cases[] = {
        {"<card/>", 0, 0, 0.0f, {}, {}, true, false},
        {"<card id='4' assignedValue='-1'/>", 4, -1, 0.0f, {}, {}, true, false},
        {"<card assignedValue='5' isSpecial='true'/>", 0, 5, 0.0f, {}, {}, true, true},
        {"<card assignedValue='77'/>", 0, -1, 0.0f, {}, {}, true, false},   // off the sheet: no value
        {"<card assignedValue='-9'/>", 0, -1, 0.0f, {}, {}, true, false},
        {"<card angle='90'/>", 0, 0, 1.5707963f, {}, {}, true, false},
        {"<card><under/><under>3</under></card>", 0, 0, 0.0f, {0, 3}, {}, true, false},
        {"<card><under>2</under><over>7</over><over>8</over></card>", 0, 0, 0.0f, {2}, {7, 8}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.xml);
        pugi::xml_document doc;
        gCardInfo info;
        ASSERT_TRUE (info.load (parse (doc, c.xml)));
        EXPECT_EQ (info.id, c.id);
        EXPECT_EQ (info.value, c.value);
        EXPECT_FLOAT_EQ (info.angle, c.angle);
        EXPECT_EQ (info.under, c.under);
        EXPECT_EQ (info.over, c.over);
        EXPECT_EQ (info.faceUp, c.faceUp);
        EXPECT_EQ (info.isSpecial, c.special);
    }
}

TEST (CardInfo, AssignmentKeepsTheValueWhenTheSourceHasNone)
{
    gCardInfo target;
    target.value = 9;
    gCardInfo source;
    source.id = 3;
    // The source's value is still -1 here, so assignment copies the id but leaves 9 in place. Once
    // the source holds 12, the same assignment copies the value too.
    target = source;
    EXPECT_EQ (target.value, 9);
    EXPECT_EQ (target.id, 3);
    source.value = 12;
    target = source;
    EXPECT_EQ (target.value, 12);
    target.reset ();
    EXPECT_EQ (target.value, -1);
    EXPECT_EQ (target.id, -1);
}

TEST (Card, DealtAndAssignedValues)
{
    gcCardSheet sheet;
    pugi::xml_document doc;
    gcCard dealt (&sheet, nullptr);
    dealt.setValue (9);
    // The -1 in the description means no assigned value, so the 9 set before loading stays, and a
    // later setValue (20) is still accepted.
    dealt.load (parse (doc, "<card id='1' assignedValue='-1' angle='90'/>"));
    EXPECT_EQ (dealt.live.value, 9) << "the dealt value survives a description without one";
    EXPECT_FLOAT_EQ (dealt.transform.rotation.z, 1.5707963f);
    dealt.setValue (20);
    EXPECT_EQ (dealt.live.value, 20);

    gcCard assigned (&sheet, nullptr);
    assigned.setValue (9);
    // An assigned value replaces the dealt 9 and from then on also wins over setValue, so 30
    // changes nothing below.
    assigned.load (parse (doc, "<card id='2' assignedValue='5'/>"));
    EXPECT_EQ (assigned.live.value, 5);
    assigned.setValue (30); // as a shuffle does
    EXPECT_EQ (assigned.live.value, 5);
}

TEST (Card, OverListDrivesTheSide)
{
    gcCard card (nullptr, nullptr);
    card.setFaceUp (true);
    // One id in the over list is enough to turn the card face down. Removing 9, which was never
    // added, must not turn it back; removing 4 empties the list and does.
    card.addOver (4);
    EXPECT_FALSE (card.live.faceUp);
    card.transform.rotation.set (1.0f, 2.0f, 0.5f);
    card.removeOver (9);
    EXPECT_FALSE (card.live.faceUp);
    card.removeOver (4);
    EXPECT_TRUE (card.live.faceUp);
    // Turning up clears the tilt about x and y but keeps z, the angle at which the card lies in
    // the layout.
    EXPECT_EQ (card.transform.rotation.x, 0.0f);
    EXPECT_EQ (card.transform.rotation.y, 0.0f);
    EXPECT_EQ (card.transform.rotation.z, 0.5f);
}

class CardDrawTest : public SpriteFixture
{
protected:
    gcCardSheet sheet;
    ZS_TEXTURE* texture = nullptr;

    void SetUp () override
    {
        // The base class has to run first, since createTexture needs its renderer.
        SpriteFixture::SetUp ();
        // The sheet has 13 columns and 6 rows, so this size gives whole cells of 100 by 150
        // pixels.
        texture = renderer->createTexture (1300, 900);
        ASSERT_NE (texture, nullptr);
        sheet.setTexture (texture);
    }

    // The frame of every quad drawn since the last call, in drawing order,
    // read back from the texture coordinates of its first vertex.
    std::vector<int> drawnFrames ()
    {
        const std::vector<ZS_VERTEX> vertices = drawnVertices ();
        // Clearing the log after reading makes each call return only the quads drawn since the one
        // before.
        device ().clearLog ();
        std::vector<int> frames;
        // Four vertices make one quad, and an incomplete group at the end is ignored. A cell
        // number is column + 13 * row: u = 5/13 and v = 5/6 give 5 + 13 * 5 = 70.
        for (size_t i = 0; i + 3 < vertices.size (); i += 4)
            frames.push_back (int (std::lround (vertices[i].u * 13.0f)) + 13 * int (std::lround (vertices[i].v * 6.0f)));
        return frames;
    }
};

TEST_F (CardDrawTest, SheetCellsComeFromTheTexturesRealSize)
{
    EXPECT_FLOAT_EQ (sheet.cellSize.x, 100.0f);
    EXPECT_FLOAT_EQ (sheet.cellSize.y, 150.0f);
    sheet.setTexture (nullptr);
    EXPECT_EQ (sheet.texture, texture) << "null is ignored";
    // Cell sizes are rounded down to whole pixels: 1310 / 13 is 100.77 and gives 100, 905 / 6 is
    // 150.83 and gives 150.
    ZS_TEXTURE* odd = renderer->createTexture (1310, 905);
    sheet.setTexture (odd);
    EXPECT_FLOAT_EQ (sheet.cellSize.x, 100.0f);
    EXPECT_FLOAT_EQ (sheet.cellSize.y, 150.0f);
    // The last cell ends at 1300 / 1310 of the width: the remainder is outside every cell.
    gcCard card (&sheet, nullptr);
    // Value 51 is column 12 of row 3, so its right edge is at 13 * 100 = 1300 and its lower edge
    // at 4 * 150 = 600 pixels. Both are divided by the real texture size, not by the sum of the
    // cells.
    card.setValue (51);
    EXPECT_NEAR (card.valueFace.vertices[1].u, 1300.0f / 1310.0f, 1e-5f);
    EXPECT_NEAR (card.valueFace.vertices[2].v, 600.0f / 905.0f, 1e-5f);
}

TEST_F (CardDrawTest, SideAndFlipChooseTheQuads)
{
    struct Case
    {
        bool faceUp;
        float rotationY;
        bool special, bonus, hovered;
        std::vector<int> frames;
        float rotationYAfter;
    };
    const int v = 3; // 5 of spades
    // Frames are listed in drawing order, with 52 as the back and 65 under a plain face. A half
    // turn about y shows the other side. For a face-down card drawn that way, pi is added to the
    // stored angle, so pi becomes 2 pi and -pi becomes 0, while a face-up card keeps its angle.
    const Case cases[] = {
        {true, 0.0f, false, false, false, {65, v}, 0.0f},
        {true, 0.0f, true, true, true, {68, 66, v, 71}, 0.0f},
        {true, kPi, false, false, false, {52}, kPi},
        {true, kPi, true, false, false, {52, 67}, kPi},
        {false, 0.0f, false, false, false, {52}, 0.0f},
        {false, kPi, false, false, false, {65, v}, 2.0f * kPi}, // turned over: the face, flip written back
        {false, -kPi, false, true, false, {65, v, 71}, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (testing::Message () << "faceUp " << c.faceUp << " rotation y " << c.rotationY);
        gcCard card (&sheet, nullptr);
        card.setValue (v);
        card.refreshLook ();
        card.setFaceUp (c.faceUp);
        card.live.isSpecial = c.special;
        card.live.bonus = c.bonus;
        card.live.hovered = c.hovered;
        card.transform.rotation.y = c.rotationY;
        card.draw ();
        EXPECT_EQ (drawnFrames (), c.frames);
        EXPECT_NEAR (card.transform.rotation.y, c.rotationYAfter, 1e-5f);
    }
}

TEST_F (CardDrawTest, JokerFaceStaysThroughRefreshAndBackStyleIsClamped)
{
    gcCard card (&sheet, nullptr);
    card.setValue (10);
    card.refreshLook ();
    card.setFaceUp (true);
    card.setJoker ();
    // Refreshing rebuilds the look from the value, which is still 10, yet the joker's cell 70 has
    // to stay. Removing the joker brings cell 10 back without another refresh.
    card.refreshLook ();
    card.draw ();
    EXPECT_EQ (drawnFrames (), (std::vector<int> {65, 70}));
    card.removeJoker ();
    card.draw ();
    EXPECT_EQ (drawnFrames (), (std::vector<int> {65, 10}));

    card.setFaceUp (false);
    // Backs fill cells 52 to 64, so the styles run from 0 to 12. Style 40 is drawn as 12, cell 64,
    // and style -3 as 0, cell 52.
    for (auto [style, frame] : std::vector<std::pair<int, int>> {{0, 52}, {12, 64}, {40, 64}, {-3, 52}})
    {
        sheet.setBackStyle (style);
        card.refreshBack ();
        card.draw ();
        EXPECT_EQ (drawnFrames (), std::vector<int> {frame}) << "back style " << style;
        EXPECT_EQ (sheet.backStyle, style) << "the property itself is untouched";
    }
}

TEST (CardFlight, TwoFlightsRunInRequestOrderAndTheCardFliesThroughout)
{
    gcCard card (nullptr, nullptr);
    std::vector<std::string> calls;
    // The plus sign turns a lambda without captures into a plain function pointer. The vector
    // travels as the context instead, so it has to live as long as the flights.
    auto log = +[] (void* context, gcCard*) { static_cast<std::vector<std::string>*> (context)->push_back ("start"); };
    auto end1 = +[] (void* context, gcCard*) { static_cast<std::vector<std::string>*> (context)->push_back ("end 1"); };
    auto end2 = +[] (void* context, gcCard*) { static_cast<std::vector<std::string>*> (context)->push_back ("end 2"); };

    card.fly (route (0, 0, 100, 0, 0.1f), {&calls, log}, {&calls, end1});
    EXPECT_TRUE (card.live.flying);
    g_frameTime = 1.0f / 60.0f;
    // Two frames use about 0.033 s of the first flight's 0.1 s, so the second request arrives
    // while the first is still under way.
    card.update ();
    card.update ();
    card.fly (route (500, 500, 600, 600, 0.1f, 0.05f), {&calls, log}, {&calls, end2});
    EXPECT_FLOAT_EQ (card.transform.position.x, 500.0f) << "the jump comes at the request";
    EXPECT_FLOAT_EQ (card.transform.position.y, 500.0f);

    int frames = 0;
    bool alwaysFlying = true;
    while (card.hasFlights () && frames < 200)
    {
        // The flag is read before update because the loop condition has just shown that a flight
        // is left. After the last update it is rightly false.
        alwaysFlying = alwaysFlying && card.live.flying;
        card.update ();
        ++frames;
    }
    EXPECT_TRUE (alwaysFlying) << "a flight waiting behind the first keeps the card flying";
    EXPECT_FALSE (card.live.flying);
    // The second start call comes after the first end call, although the second flight was
    // requested long before that.
    EXPECT_EQ (calls, (std::vector<std::string> {"start", "end 1", "start", "end 2"}));
    EXPECT_FLOAT_EQ (card.transform.position.x, 600.0f);
    EXPECT_FLOAT_EQ (card.transform.position.y, 600.0f);
}

TEST (CardFlight, ClearFlightsDropsEverythingWithoutCalls)
{
    gcCard card (nullptr, nullptr);
    int calls = 0;
    auto count = +[] (void* context, gcCard*) { ++*static_cast<int*> (context); };
    card.fly (route (0, 0, 100, 0, 0.5f), {}, {&calls, count});
    card.fly (route (0, 0, 100, 0, 0.5f), {}, {&calls, count});
    card.clearFlights ();
    EXPECT_FALSE (card.live.flying);
    EXPECT_FALSE (card.hasFlights ());
    EXPECT_TRUE (card.endCallbacks.empty ());
    // Any flight left behind would get the frames to land here and raise the count.
    settle (card);
    EXPECT_EQ (calls, 0);
}

TEST (CardFlight, AFlightRequestedInTheLandingCallbackRuns)
{
    struct State
    {
        int landings = 0;
    } state;
    gcCard card (nullptr, nullptr);
    auto land = +[] (void* context, gcCard* c) {
        State* s = static_cast<State*> (context);
        // Only the first landing asks for another flight, so the chain stops at two. The request
        // is made from inside update, while the card is handling the flight that ended.
        if (++s->landings == 1)
            c->fly (route (100, 0, 300, 40, 0.1f), {}, {s, +[] (void* ctx, gcCard*) { ++static_cast<State*> (ctx)->landings; }});
    };
    card.fly (route (0, 0, 100, 0, 0.1f), {}, {&state, land});
    settle (card);
    EXPECT_EQ (state.landings, 2);
    EXPECT_FALSE (card.live.flying);
    EXPECT_FLOAT_EQ (card.transform.position.x, 300.0f);
    EXPECT_FLOAT_EQ (card.transform.position.y, 40.0f);
}

TEST (CardShake, ShakesAlongItsOwnAxisAndEnds)
{
    gcCard card (nullptr, nullptr);
    card.setPosition (ZS_VECTOR2f (200.0f, 300.0f));
    // The shift runs along the card's own x axis, which a quarter turn points along y. The x part
    // of the swing is then practically zero, so one bot is made instead of two and x stays exactly
    // 200.
    card.setAngle (kPi / 2.0f);
    gcCard::setShakeSettings (10.0f, 100.0f, 400.0f);
    card.shake ();
    ASSERT_EQ (card.bots.size (), 1u) << "an unrotated axis gets no swing";
    g_frameTime = 1.0f / 60.0f;
    float maxDy = 0.0f;
    int frames = 0;
    while (!card.bots.empty () && frames < 1000)
    {
        card.update ();
        maxDy = std::max (maxDy, std::fabs (card.transform.position.y - 300.0f));
        EXPECT_EQ (card.transform.position.x, 200.0f);
        ++frames;
    }
    EXPECT_LT (frames, 1000);
    // Without this check a shake that never moved the card would pass too.
    EXPECT_GT (maxDy, 0.5f);
    EXPECT_FLOAT_EQ (card.transform.position.y, 300.0f) << "the swing puts the value back";
    gcCard::setShakeSettings (0.0f, 0.0f, 0.0f);
}

TEST (CardShake, ZeroOrMissingSettingsDoNothing)
{
    struct Case
    {
        float shift, speed, damping;
    };
    // Covers a zero shift, a zero, negative or NaN speed, and no damping. With zero damping a
    // swing would never die away, so settle has to return before its cap of 2000 frames.
    const Case cases[] = {{0, 0, 0}, {10, 0, 5}, {10, -3, 5}, {10, NAN, 5}, {10, 100, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE (testing::Message () << c.shift << " " << c.speed << " " << c.damping);
        gcCard card (nullptr, nullptr);
        card.setPosition (ZS_VECTOR2f (50.0f, 60.0f));
        gcCard::setShakeSettings (c.shift, c.speed, c.damping);
        card.shake ();
        EXPECT_LT (settle (card), 2000);
        EXPECT_EQ (card.transform.position.x, 50.0f);
        EXPECT_EQ (card.transform.position.y, 60.0f);
    }
    gcCard::setShakeSettings (0.0f, 0.0f, 0.0f);
}

TEST (CardShake, AFlightEndsTheShakeFirst)
{
    gcCard card (nullptr, nullptr);
    card.setPosition (ZS_VECTOR2f (50.0f, 60.0f));
    gcCard::setShakeSettings (10.0f, 100.0f, 50.0f);
    card.shake ();
    g_frameTime = 1.0f / 60.0f;
    // Two frames put the card in mid-swing. A shake that outlived the flight request would write
    // its old position, 50 and 60, over the landing place.
    card.update ();
    card.update ();
    card.fly (route (50, 60, 700, 800, 0.05f), {}, {});
    settle (card);
    EXPECT_FLOAT_EQ (card.transform.position.x, 700.0f);
    EXPECT_FLOAT_EQ (card.transform.position.y, 800.0f);
    gcCard::setShakeSettings (0.0f, 0.0f, 0.0f);
}
