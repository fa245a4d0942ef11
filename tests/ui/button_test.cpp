/*
 * Plays scripted pointer steps against real button widgets and compares the log they leave with an
 * expected one, then checks the state and the sprite column as well. In the logs a lower-case
 * entry comes from a widget callback and an upper-case one from a reported event, so a callback
 * with no report shows up as a missing upper-case twin. The later tests cover texture references,
 * the hit areas that decide what counts as inside, and the XML reader that builds the widgets. The
 * tests that loop over pointer cases call restart () before adding widgets, since the cases reuse
 * the same IDs.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/ui/button.h"
#include "engine/ui/checkbox.h"
#include "engine/ui/gui_loader.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/toggle.h"
#include "tests/ui/widget_fixture.h"

using ZEK::ZC_GUI_BUTTON5;
using Log = std::vector<std::string>;

namespace
{
// The button's sprite is 50 x 40 centred on (500, 300): inside is 475 < x <
// 525, 280 < y < 320.
constexpr int kX = 500, kY = 300;
}

TEST_F (Buttons, AButtonFollowsItsStateMachine)
{
    struct Case
    {
        const char* name;
        // The steps are: 'm' moves the pointer to x, y; 'd' and 'u' press and release, the left
        // button unless a code is given; 'p' moves the widget itself; 't' lets that many
        // milliseconds pass; '|' puts a mark in the log, which pins an entry between two steps.
        std::vector<Step> steps;
        Log expected;
        // The state after the last step; it doubles as the expected sprite column, because the
        // sheet's columns are numbered like the states.
        int state;
    };
    // The log is compared whole, so an entry too many fails a case just as a missing one does. In
    // the last case the pointer rests at (100, 100) and the button comes to it: 50 ms bring
    // nothing, the next 50 ms complete the 0.1 s and give "enter 1", and the way back takes two
    // steps again for "leave 1".
    const Case cases[] = {
        {"enter, press, release inside",
         {{'m', kX, kY}, {'d'}, {'u'}},
         {"enter 1", "ENTER 1", "press 1", "PRESS 1", "click 1", "CLICK 1"},
         ZC_GUI_BUTTON5::STATE_HOVER},
        {"press, leave, release: no click",
         {{'m', kX, kY}, {'d'}, {'m', 600, kY}, {'u'}},
         {"enter 1", "ENTER 1", "press 1", "PRESS 1", "leave 1", "LEAVE 1"},
         ZC_GUI_BUTTON5::STATE_NORMAL},
        {"the edge pixels are outside",
         {{'m', 475, kY}, {'m', 525, kY}, {'m', kX, 280}, {'m', kX, 320}, {'m', 524, 319}},
         {"enter 1", "ENTER 1"},
         ZC_GUI_BUTTON5::STATE_HOVER},
        {"only the left button presses",
         {{'m', kX, kY}, {'d', 2}, {'u', 2}, {'d', 65}, {'u', 65}},
         {"enter 1", "ENTER 1"},
         ZC_GUI_BUTTON5::STATE_HOVER},
        {"no press without hover, moves inside report once",
         {{'d'}, {'m', kX, kY}, {'m', kX + 1, kY}, {'u'}},
         {"enter 1", "ENTER 1"},
         ZC_GUI_BUTTON5::STATE_HOVER},
        // Moved out from under the pointer while pressed: the key-up still
        // clicks, and finds the button no longer hovered.
        {"a release after the button moved away clicks",
         {{'m', kX, kY}, {'d'}, {'p', 100, 100}, {'u'}},
         {"enter 1", "ENTER 1", "press 1", "PRESS 1", "click 1", "CLICK 1"},
         ZC_GUI_BUTTON5::STATE_NORMAL},
        // Moved under a still pointer: noticed by the 0.1 s re-test, with
        // callbacks but nothing reported.
        {"moved under a still pointer",
         {{'m', 100, 100}, {'p', 100, 100}, {'t', 50}, {'|'}, {'t', 50}, {'|'},
          {'p', kX, kY}, {'t', 50}, {'|'}, {'t', 50}},
         {"|", "enter 1", "|", "|", "leave 1"},
         ZC_GUI_BUTTON5::STATE_NORMAL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        restart ();
        auto* button = add (new ZC_GUI_BUTTON5 (1, "button.png"), kX, kY);
        // The 'p' steps act on this widget, so it has to be set before run ().
        placed = button;
        EXPECT_EQ (run (c.steps), c.expected);
        EXPECT_EQ (button->getState (), c.state);
        EXPECT_EQ (column (button->sprite), c.state);
    }
}

TEST_F (Buttons, FromOneButtonStraightOntoTheNext)
{
    // A at (500, 300), B next to it at (550, 300), the pointer moves from A
    // straight onto B. A first: leaving A ends the move pass, B enters at its
    // re-test. B first: B enters at once and A leaves at its re-test; a
    // press on B meanwhile takes A's focus, so A never presses.
    struct Case
    {
        const char* name;
        // The order of adding is the order in which the widgets see a move, and that alone
        // separates the two cases.
        bool bFirst;
        std::vector<Step> steps;
        Log expected;
    };
    // B spans 525 < x < 575, so the two sprites touch and one move goes from the centre of A to
    // the centre of B. The widget that learns of it through the timed re-test logs only its
    // callback: "enter 2" without "ENTER 2" in the first case, "leave 1" without "LEAVE 1" in the
    // second.
    const Case cases[] = {
        {"A before B", false,
         {{'m', kX, kY}, {'m', 550, kY}, {'|'}, {'t', 50}, {'|'}, {'t', 50}, {'d'}, {'u'}},
         {"enter 1", "ENTER 1", "leave 1", "LEAVE 1", "|", "|", "enter 2", "press 2", "PRESS 2", "click 2", "CLICK 2"}},
        {"B before A", true,
         {{'m', kX, kY}, {'m', 550, kY}, {'d'}, {'|'}, {'t', 50}, {'|'}, {'t', 50}, {'u'}},
         {"enter 1", "ENTER 1", "enter 2", "ENTER 2", "press 2", "PRESS 2", "|", "|", "leave 1", "click 2", "CLICK 2"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        restart ();
        // The IDs stay with the positions whichever is added first, so "1" in a log means the left
        // button in both cases.
        ZC_GUI_BUTTON5* b = c.bFirst ? add (new ZC_GUI_BUTTON5 (2, "button.png"), 550, kY) : nullptr;
        auto* a = add (new ZC_GUI_BUTTON5 (1, "button.png"), kX, kY);
        if (!b)
            b = add (new ZC_GUI_BUTTON5 (2, "button.png"), 550, kY);
        EXPECT_EQ (run (c.steps), c.expected);
        EXPECT_EQ (a->getState (), ZC_GUI_BUTTON5::STATE_NORMAL);
        EXPECT_EQ (b->getState (), ZC_GUI_BUTTON5::STATE_HOVER);
    }
}

TEST_F (Buttons, DisableIgnoresTheInputWhileSetEnabledFalseShutsItOut)
{
    // disable () keeps the passes coming and ignores them; setEnabled (false)
    // (and disableGuiButton) stops them, which enable () alone does not undo.
    struct Case
    {
        const char* name;
        void (*off) (ZC_GUI_BUTTON5*, ZEK::ZC_GUI_CONTAINER*);
        void (*on) (ZC_GUI_BUTTON5*, ZEK::ZC_GUI_CONTAINER*);
        // The enabled flag is separate from STATE_DISABLED: disable () changes the state and
        // leaves the flag true, while disableGuiButton clears the flag too.
        bool enabledWhileOff;
        bool hoversAfter;
    };
    auto disable = [] (ZC_GUI_BUTTON5* b, ZEK::ZC_GUI_CONTAINER*) { b->disable (); };
    auto enable = [] (ZC_GUI_BUTTON5* b, ZEK::ZC_GUI_CONTAINER*) { b->enable (); };
    // Finds the button through the container by its ID, hence the 1, which must match the ID given
    // when the button is added below.
    auto setOff = [] (ZC_GUI_BUTTON5*, ZEK::ZC_GUI_CONTAINER* c) { ZEK::disableGuiButton (c, 1); };
    auto setOn = [] (ZC_GUI_BUTTON5* b, ZEK::ZC_GUI_CONTAINER*) { b->setEnabled (true); };
    const Case cases[] = {
        {"disable, enable", disable, enable, true, true},
        {"disable, setEnabled (true)", disable, setOn, true, true},
        {"setEnabled (false), setEnabled (true)", setOff, setOn, false, true},
        {"setEnabled (false), enable", setOff, enable, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        restart ();
        auto* button = add (new ZC_GUI_BUTTON5 (1, "button.png"), kX, kY);
        // Hovering first means that the button is switched off from the hover state, not from
        // rest.
        EXPECT_EQ (run ({{'m', kX, kY}}), (Log {"enter 1", "ENTER 1"}));
        c.off (button, container.get ());
        EXPECT_EQ (button->enabled, c.enabledWhileOff);
        EXPECT_EQ (button->getState (), ZC_GUI_BUTTON5::STATE_DISABLED);
        EXPECT_EQ (column (button->sprite), 4);
        // The last move parks the pointer outside, so that the move back onto the button after
        // switching on is a fresh enter.
        EXPECT_EQ (run ({{'m', 600, kY}, {'m', kX, kY}, {'d'}, {'u'}, {'t', 100}, {'m', 600, kY}}), Log {});
        c.on (button, container.get ());
        // The state and column return to normal even in the case where enable () follows
        // setEnabled (false); only the missing hover below shows that the input is still shut out.
        EXPECT_EQ (button->getState (), ZC_GUI_BUTTON5::STATE_NORMAL);
        EXPECT_EQ (column (button->sprite), 0);
        EXPECT_EQ (run ({{'m', kX, kY}}), c.hoversAfter ? (Log {"enter 1", "ENTER 1"}) : Log {});
    }
}

TEST_F (Buttons, AButtonDrawsItsColumnWhenVisibleAndKeepsOneTextureReference)
{
    // The final false leaves the button without its resources, so the test can make the first
    // restore itself.
    auto* button = add (new ZC_GUI_BUTTON5 (1, "button.png"), kX, kY, false);
    // Before its first restore it is not there.
    EXPECT_EQ (run ({{'m', kX, kY}, {'d'}, {'u'}, {'t', 100}}), Log {});
    container->draw ();
    EXPECT_EQ (drawnQuads (), 0u);

    // Set before the restore, so the restored vertices must pick up the container's alpha: half of
    // 255 is 127.5, expected as 128 in the top byte of the colour.
    container->setAlpha (0.5f);
    button->restoreResources ();
    // A second restore must not take a second reference, or the single release at the end would
    // leave the texture loaded.
    button->restoreResources ();
    EXPECT_EQ (refCount ("button.png"), 1);
    EXPECT_EQ (button->sprite->vertices[0].color >> 24, 128u);
    // The sprite is one column of the sheet, centred on the position.
    EXPECT_FLOAT_EQ (button->sprite->vertices[1].x - button->sprite->vertices[0].x, float (kButtonWidth));
    EXPECT_FLOAT_EQ (button->transform->anchor.x, kButtonWidth / 2.0f);
    run ({{'m', kX, kY}, {'d'}});
    container->draw ();
    EXPECT_EQ (drawnColumns (), (std::vector<int> {2}));
    button->setVisible (false);
    container->draw ();
    EXPECT_EQ (drawnQuads (), 0u);

    button->releaseResources ();
    // Releasing twice is harmless to the count, and the sprite falls back to the default texture
    // instead of keeping a pointer to the released one.
    button->releaseResources ();
    EXPECT_EQ (refCount ("button.png"), 0);
    EXPECT_EQ (button->sprite->texture, renderer->getDefaultTexture ());
    button->restoreResources ();
    EXPECT_EQ (refCount ("button.png"), 1);
    EXPECT_EQ (column (button->sprite), 2); // the state survives
    // The button still holds its reference here, so destroying the container has to give it back.
    container.reset ();
    EXPECT_EQ (refCount ("button.png"), 0);
}

TEST_F (Buttons, HitAreas)
{
    using ZEK::ZC_HIT_AREA;
    ZS_TRANSFORM node;
    node.setPosition (100, 100, 0);
    // The test is strict: (109, 100) is 9 from the centre and hits, (110, 100) is exactly 10 and
    // misses. At (108, 108) the squared distance is 64 + 64 = 128, over 100, although both offsets
    // are below 10.
    const ZC_HIT_AREA circle (ZEK::HIT_AREA_CIRCLE, &node, 10.0f);
    EXPECT_TRUE (circle.test (100, 100));
    EXPECT_TRUE (circle.test (109, 100));
    EXPECT_FALSE (circle.test (110, 100)); // exactly r
    EXPECT_FALSE (circle.test (100, 90));
    EXPECT_FALSE (circle.test (108, 108)); // inside the bounding box only
    EXPECT_FALSE (circle.test (110, 110)); // its corner

    // 100 x 40, anchored at its centre, on (500, 300).
    ZS_TRANSFORM centred;
    centred.setPosition (500, 300, 0);
    centred.setAnchor (50, 20, 0);
    // The area keeps a pointer to the transform, so the later turns and anchor changes of centred
    // reach rect without building it anew; the transform must outlive the area.
    ZC_HIT_AREA rect (ZEK::HIT_AREA_RECT, &centred, 100.0f, 40.0f);
    struct Probe
    {
        float x, y;
        bool hit;
    };
    auto check = [] (const ZC_HIT_AREA& area, std::initializer_list<Probe> probes, const char* what) {
        for (const Probe& p : probes)
            EXPECT_EQ (area.test (p.x, p.y), p.hit) << what << " at " << p.x << ", " << p.y;
    };
    check (rect, {{549, 319, true}, {451, 281, true}, {550, 300, false}, {450, 300, false}, {500, 320, false},
                  {500, 280, false}},
           "centred");

    // The parents place it: offset (200, 100) and scale 2 put the node at
    // (500, 300); the scale widens the pre-test square, not the rectangle.
    ZS_TRANSFORM parent;
    parent.setPosition (200, 100, 0);
    parent.setScale (2, 2, 1);
    ZS_TRANSFORM child;
    child.parent = &parent;
    // Works out as 200 + 2 * 150 = 500 and 100 + 2 * 100 = 300. The probe at (350, 200) is where
    // the child would sit if the parent's scale were left out.
    child.setPosition (150, 100, 0);
    child.setAnchor (50, 20, 0);
    const ZC_HIT_AREA nested (ZEK::HIT_AREA_RECT, &child, 100.0f, 40.0f);
    check (nested, {{549, 319, true}, {550, 300, false}, {350, 200, false}}, "nested");

    // Turned a quarter about its position, it stands upright.
    centred.setRotationZ (std::numbers::pi_v<float> / 2);
    // Upright it covers about 480 to 520 by 250 to 350, so (500, 345) is now inside and (545,
    // 300), inside before the turn, is not.
    check (rect, {{500, 345, true}, {545, 300, false}}, "turned");

    // The pre-test square is centred on the position: an area anchored at
    // its corner is found only in the quarter that overlaps it.
    centred.setRotationZ (0);
    centred.setAnchor (0, 0, 0);
    // The rectangle now runs from (500, 300) to (600, 340). The point (560, 310) lies in it but is
    // 60 from the position, which is outside the square.
    check (rect, {{510, 310, true}, {560, 310, false}}, "corner-anchored");

    // No shape, an unknown shape number and a missing transform each answer false, even for a
    // point right on the node.
    EXPECT_FALSE (ZC_HIT_AREA (ZEK::HIT_AREA_NONE, &node, 10, 10).test (100, 100));
    EXPECT_FALSE (ZC_HIT_AREA (7, &node, 10, 10).test (100, 100));
    EXPECT_FALSE (ZC_HIT_AREA (ZEK::HIT_AREA_CIRCLE, nullptr, 10).test (0, 0));
    // Still anchored at its corner, the area becomes 500 to 700 by 300 to 310. A hit at 590,
    // farther out than the 560 that missed above, shows that the square grows with the new width.
    rect.setWidth (200);
    rect.setHeight (10);
    check (rect, {{590, 305, true}, {590, 315, false}}, "resized");
}

TEST_F (Buttons, ReaderRowsNeedEveryRequiredAttribute)
{
    struct Case
    {
        const char* xml;
        int type; // -1: no element
    };
    // Each widget has one complete row and one row for each required attribute left out. The last
    // row is complete but in lower case: element names are case-sensitive.
    const Case cases[] = {
        {R"(<BUTTON5 ID="4" TEXTURE="button.png"/>)", ZEK::GUI_TYPE_BUTTON5},
        {R"(<BUTTON5 TEXTURE="button.png"/>)", -1},
        {R"(<BUTTON5 ID="4"/>)", -1},
        {R"(<CHECKBOX ID="4" TEXTURE="box.png"/>)", ZEK::GUI_TYPE_CHECKBOX},
        {R"(<CHECKBOX TEXTURE="box.png"/>)", -1},
        {R"(<CHECKBOX ID="4"/>)", -1},
        {R"(<CHECKBOX_IOS ID="4" TX_PANEL="panel.png" TX_BTN="knob.png"/>)", ZEK::GUI_TYPE_CHECKBOX_IOS},
        {R"(<CHECKBOX_IOS TX_PANEL="panel.png" TX_BTN="knob.png"/>)", -1},
        {R"(<CHECKBOX_IOS ID="4" TX_BTN="knob.png"/>)", -1},
        {R"(<CHECKBOX_IOS ID="4" TX_PANEL="panel.png"/>)", -1},
        {R"(<checkbox ID="4" TEXTURE="box.png"/>)", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.xml);
        pugi::xml_document document;
        ASSERT_TRUE (document.load_string (c.xml));
        ZEK::ZC_GUI_OBJECT* object = ZEK::createGuiObject (document.document_element ());
        if (c.type < 0)
        {
            EXPECT_EQ (object, nullptr);
            continue;
        }
        ASSERT_NE (object, nullptr);
        EXPECT_EQ (object->type, c.type);
        EXPECT_EQ (object->getId (), 4);
        // The object was never put in a container, so the test owns it.
        delete object;
    }

    // The names go to the widgets; "ENABLE" false leaves a button disabled.
    pugi::xml_document document;
    ASSERT_TRUE (document.load_string (R"(<GUI>
        <BUTTON5 ID="1" TEXTURE="button.png" ENABLE="0"/>
        <CHECKBOX ID="2" TEXTURE="box.png"/>
        <CHECKBOX_IOS ID="3" TX_PANEL="panel.png" TX_BTN="knob.png"/></GUI>)"));
    ZEK::loadGui (container.get (), document.document_element (), nullptr);
    auto* button = dynamic_cast<ZC_GUI_BUTTON5*> (container->findById (1));
    auto* box = dynamic_cast<ZEK::ZC_GUI_CHECKBOX5*> (container->findById (2));
    auto* toggle = dynamic_cast<ZEK::ZC_GUI_CHECKBOX_IOS*> (container->findById (3));
    // A widget that is missing or of another class gives null from the cast, so this stops the
    // test before the pointers are used.
    ASSERT_TRUE (button && box && toggle);
    EXPECT_EQ (button->textureName, "button.png");
    EXPECT_EQ (button->getState (), ZC_GUI_BUTTON5::STATE_DISABLED);
    // The flag is off as well as the state, so ENABLE="0" acts like setEnabled (false), not like
    // disable ().
    EXPECT_FALSE (button->enabled);
    EXPECT_EQ (box->textureName, "box.png");
    EXPECT_EQ (toggle->backTextureName, "panel.png");
    EXPECT_EQ (toggle->knobTextureName, "knob.png");
}
