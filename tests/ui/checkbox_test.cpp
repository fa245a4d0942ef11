#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/checkbox.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/toggle.h"
#include "tests/ui/widget_fixture.h"

using ZEK::ZC_GUI_CHECKBOX5;
using ZEK::ZC_GUI_CHECKBOX_IOS;
using Log = std::vector<std::string>;

namespace
{
// The box is 40 x 30 centred on (300, 300); (600, 600) is off it.
constexpr int kX = 300, kY = 300, kOff = 600;
// The toggle's panel is 80 x 30 centred on (700, 300), its knob 30 wide:
// the knob sits 25 pixels left of the centre when checked, 25 right when not.
constexpr int kTX = 700, kTY = 300;
constexpr float kKnobEnd = 25.0f;
}

TEST_F (Buttons, ACheckBoxFollowsItsStateMachine)
{
    struct Case
    {
        const char* name;
        bool checkedFirst;
        std::vector<Step> steps;
        Log expected;
        int state;
    };
    const Case cases[] = {
        {"press, leave, release: checked", false,
         {{'m', kX, kY}, {'d'}, {'m', kOff, kOff}, {'u'}},
         {"enter 3", "ENTER 3", "press 3", "PRESS 3", "click 3", "CLICK 3"},
         ZC_GUI_CHECKBOX5::STATE_CHECKED},
        {"the next click unchecks it into hover", false,
         {{'m', kX, kY}, {'d'}, {'u'}, {'m', kX + 1, kY}, {'d'}, {'u'}},
         {"enter 3", "ENTER 3", "press 3", "PRESS 3", "click 3", "CLICK 3", "enter 3", "ENTER 3", "press 3", "PRESS 3",
          "click 3", "CLICK 3"},
         ZC_GUI_CHECKBOX5::STATE_HOVER},
        {"checked: every move over it enters, leaving reports nothing", true,
         {{'m', kX, kY}, {'m', kX + 1, kY}, {'m', kOff, kOff}, {'d'}, {'u'}},
         {"enter 3", "ENTER 3", "enter 3", "ENTER 3"},
         ZC_GUI_CHECKBOX5::STATE_CHECKED},
        {"any key presses and releases it", false,
         {{'m', kX, kY}, {'d', 65}, {'u', 2}},
         {"enter 3", "ENTER 3", "press 3", "PRESS 3", "click 3", "CLICK 3"},
         ZC_GUI_CHECKBOX5::STATE_CHECKED},
        {"hover leaves, a key-down off it does nothing", false,
         {{'m', kX, kY}, {'m', kOff, kOff}, {'d'}, {'u'}},
         {"enter 3", "ENTER 3", "leave 3", "LEAVE 3"},
         ZC_GUI_CHECKBOX5::STATE_NORMAL},
        // Unchecked under the pointer, left, then checked by a release off
        // it: the box is no longer hovered, so a key-down elsewhere leaves
        // it alone.
        {"no stale hover", false,
         {{'m', kX, kY}, {'d'}, {'u'}, {'m', kX + 1, kY}, {'d'}, {'u'}, {'m', kOff, kOff}, {'m', kX, kY}, {'d'},
          {'m', kOff, kOff}, {'u'}, {'|'}, {'d'}, {'u'}},
         {"enter 3", "ENTER 3", "press 3", "PRESS 3", "click 3", "CLICK 3", "enter 3", "ENTER 3", "press 3", "PRESS 3",
          "click 3", "CLICK 3", "leave 3", "LEAVE 3", "enter 3", "ENTER 3", "press 3", "PRESS 3", "click 3", "CLICK 3",
          "|"},
         ZC_GUI_CHECKBOX5::STATE_CHECKED},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        restart ();
        auto* box = add (new ZC_GUI_CHECKBOX5 (3, "box.png"), kX, kY);
        box->setChecked (c.checkedFirst, false);
        EXPECT_EQ (run (c.steps), c.expected);
        EXPECT_EQ (box->getState (), c.state);
        EXPECT_EQ (column (box->sprite), c.state);
        EXPECT_EQ (box->isChecked (), c.state == ZC_GUI_CHECKBOX5::STATE_CHECKED);
    }
}

TEST_F (Buttons, ACheckedBoxDrawsItsBackgroundThenTheMark)
{
    auto* box = add (new ZC_GUI_CHECKBOX5 (3, "box.png"), kX, kY, false);
    // Before the first restore: no hit, no drawing; setChecked is kept.
    EXPECT_EQ (run ({{'m', kX, kY}, {'d'}, {'u'}}), Log {});
    box->setChecked (true, false);
    EXPECT_TRUE (box->isChecked ());
    container->draw ();
    EXPECT_EQ (drawnQuads (), 0u);

    box->restoreResources ();
    EXPECT_EQ (refCount ("box.png"), 1);
    EXPECT_FLOAT_EQ (box->hitArea->width, float (kBoxWidth));
    EXPECT_FLOAT_EQ (box->hitArea->height, float (kBoxHeight));
    container->draw ();
    EXPECT_EQ (drawnColumns (), (std::vector<int> {0, 3}));
    run ({{'m', kX, kY}});
    container->draw ();
    EXPECT_EQ (drawnColumns (), (std::vector<int> {1, 3}));
    run ({{'d'}});
    container->draw ();
    EXPECT_EQ (drawnColumns (), (std::vector<int> {2, 3}));
    box->setVisible (false);
    container->draw ();
    EXPECT_EQ (drawnQuads (), 0u);
    box->setVisible (true);

    // An unchecked box draws its state's column once; a key-down changes the
    // state but the column only follows at the next move.
    restart ();
    box = add (new ZC_GUI_CHECKBOX5 (3, "box.png"), kX, kY);
    run ({{'m', kX, kY}, {'d'}});
    EXPECT_EQ (box->getState (), ZC_GUI_CHECKBOX5::STATE_PRESSED);
    container->draw ();
    EXPECT_EQ (drawnColumns (), (std::vector<int> {1}));
    run ({{'m', kX + 1, kY}});
    container->draw ();
    EXPECT_EQ (drawnColumns (), (std::vector<int> {2}));

    // setSize resizes the quad and the hit area around the same centre.
    box->setSize (100, 60);
    EXPECT_FLOAT_EQ (box->transform->anchor.x, 50.0f);
    EXPECT_TRUE (box->hitArea->test (kX + 49, kY + 29));
    EXPECT_FALSE (box->hitArea->test (kX + 50, kY));
    box->releaseResources ();
    EXPECT_EQ (refCount ("box.png"), 0);
}

TEST_F (Buttons, AToggleSlidesItsKnobOnAKeyDown)
{
    auto* toggle = add (new ZC_GUI_CHECKBOX_IOS (4, "panel.png", "knob.png"), kTX, kTY);
    EXPECT_TRUE (toggle->isChecked ());
    EXPECT_FLOAT_EQ (toggle->getKnobOffsetX (), -kKnobEnd);

    // No hover, no key-up; any key over the panel clicks, without a callback.
    EXPECT_EQ (run ({{'m', kTX, kTY}, {'u'}, {'m', kOff, kOff}, {'d'}}), Log {});
    EXPECT_EQ (run ({{'m', kTX + 39, kTY + 14}, {'d', 65}}), (Log {"CLICK 4"}));
    EXPECT_FALSE (toggle->isChecked ());
    EXPECT_FALSE (toggle->animationDone);

    // The knob slides 0.3 s from the update after the click; a second click
    // meanwhile is reported but changes nothing.
    EXPECT_EQ (run ({{'t', 100}, {'t', 150}}), Log {});
    EXPECT_FLOAT_EQ (toggle->getKnobOffsetX (), 0.0f);
    EXPECT_EQ (run ({{'d'}}), (Log {"CLICK 4"}));
    EXPECT_FALSE (toggle->isChecked ());
    toggle->setChecked (true, true);
    EXPECT_FALSE (toggle->isChecked ());
    run ({{'t', 150}});
    EXPECT_FLOAT_EQ (toggle->getKnobOffsetX (), kKnobEnd);
    EXPECT_TRUE (toggle->animationDone);

    // Back on, at once.
    toggle->setChecked (true, true);
    EXPECT_TRUE (toggle->isChecked ());
    EXPECT_FLOAT_EQ (toggle->getKnobOffsetX (), -kKnobEnd);
    EXPECT_TRUE (toggle->animationDone);
    toggle->setChecked (true, false); // the current value: nothing starts
    EXPECT_TRUE (toggle->animationDone);

    // Drawn back then knob, only while visible: the checked knob's left edge
    // is the panel's. Hidden, it still takes clicks.
    container->draw ();
    const std::vector<ZS_VERTEX> drawn = drawnVertices ();
    ASSERT_EQ (drawn.size (), 8u);
    EXPECT_FLOAT_EQ (drawn[0].x, kTX - kPanelWidth / 2.0f);
    EXPECT_FLOAT_EQ (drawn[4].x, kTX - kPanelWidth / 2.0f);
    EXPECT_FLOAT_EQ (drawn[6].x, kTX - kPanelWidth / 2.0f + kKnobWidth);
    device ().clearLog ();
    toggle->setVisible (false);
    container->draw ();
    EXPECT_EQ (drawnQuads (), 0u);
    EXPECT_EQ (run ({{'m', kTX, kTY}, {'d'}}), (Log {"CLICK 4"}));
    EXPECT_FALSE (toggle->isChecked ());
}

TEST_F (Buttons, AToggleBeforeItsFirstRestoreIgnoresEverything)
{
    auto* toggle = add (new ZC_GUI_CHECKBOX_IOS (4, "panel.png", "knob.png"), kTX, kTY, false);
    toggle->setChecked (false, true);
    toggle->setChecked (false, false);
    EXPECT_TRUE (toggle->isChecked ());
    EXPECT_EQ (run ({{'m', kTX, kTY}, {'d'}, {'u'}, {'t', 100}}), Log {});
    container->draw ();
    EXPECT_EQ (drawnQuads (), 0u);
    EXPECT_FLOAT_EQ (toggle->getKnobOffsetX (), 0.0f);

    container->setAlpha (0.5f);
    toggle->restoreResources ();
    EXPECT_TRUE (toggle->isChecked ());
    EXPECT_FLOAT_EQ (toggle->getKnobOffsetX (), -kKnobEnd);
    EXPECT_EQ (toggle->knob->vertices[0].color >> 24, 128u);
    EXPECT_EQ (refCount ("panel.png"), 1);
    EXPECT_EQ (refCount ("knob.png"), 1);
    toggle->releaseResources ();
    EXPECT_EQ (refCount ("panel.png"), 0);
    EXPECT_EQ (refCount ("knob.png"), 0);
    toggle->restoreResources ();
    // Deleted in the middle of a slide: the move goes with it.
    run ({{'d'}, {'t', 100}});
    container.reset ();
    EXPECT_EQ (refCount ("panel.png"), 0);
    EXPECT_EQ (refCount ("knob.png"), 0);
}
