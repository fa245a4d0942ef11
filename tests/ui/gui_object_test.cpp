#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/math.h"
#include "engine/shell/input.h"
#include "engine/ui/gui_object.h"

namespace
{
using ZEK::ZC_GUI_CONTAINER;
using ZEK::ZC_GUI_OBJECT;
using ZEK::ZS_GUI_EVENT_RECORD;

// An element that reports a chosen event from every slot, shows a chosen
// texture handle and logs the slots it was asked.
class Probe : public ZC_GUI_OBJECT
{
public:
    int reports = 0;           // the event every slot reports; 0: none
    uintptr_t texture = 0;
    std::vector<std::string>* log = nullptr;

    Probe (int id, int reports = 0, uintptr_t texture = 0, std::vector<std::string>* log = nullptr)
        : ZC_GUI_OBJECT (id), reports (reports), texture (texture), log (log)
    {
    }
    ZS_GUI_EVENT_RECORD* answer (const char* slot)
    {
        if (log)
            log->push_back (std::string (slot) + " " + std::to_string (getId ()));
        if (!reports)
            return nullptr;
        record.event = reports;
        return &record;
    }
    ZS_GUI_EVENT_RECORD* onKeyDown () override { return answer ("down"); }
    ZS_GUI_EVENT_RECORD* onKeyUp () override { return answer ("up"); }
    ZS_GUI_EVENT_RECORD* onMouseMove () override { return answer ("move"); }
    ZS_GUI_EVENT_RECORD* update () override { return answer ("update"); }
    uintptr_t getTexture () const override { return texture; }
    void draw () override
    {
        if (log)
            log->push_back ("draw " + std::to_string (getId ()));
    }
};

Probe* probe (ZC_GUI_OBJECT* parent, int id, int reports = 0, uintptr_t texture = 0,
              std::vector<std::string>* log = nullptr)
{
    auto* p = new Probe (id, reports, texture, log);
    parent->addChild (p);
    return p;
}

std::vector<int> ids (const std::vector<ZC_GUI_OBJECT*>& objects)
{
    std::vector<int> out;
    for (const ZC_GUI_OBJECT* o : objects)
        out.push_back (o->getId ());
    return out;
}
}

TEST (GuiObject, AChildTakesItsParentsTransformAndContextAndFindByIdIsPreOrder)
{
    ZC_GUI_CONTAINER container;
    container.root->context = 77;
    auto* a = new Probe (0);
    container.addObject (a);
    Probe* a1 = probe (a, 5);
    auto* b = new Probe (5);
    container.addObjectKeepTransform (b);

    EXPECT_EQ (a->transform->parent, container.root->transform);
    EXPECT_EQ (a1->transform->parent, a->transform);
    EXPECT_EQ (b->transform->parent, nullptr);
    EXPECT_EQ (a1->context, 77u);
    EXPECT_EQ (a1->parent, a);

    // Pre-order: a's subtree before b; the root itself (id 0) is never found.
    EXPECT_EQ (container.findById (5), a1);
    EXPECT_EQ (container.findById (0), a);
    EXPECT_EQ (a->findById (0), nullptr);
    EXPECT_EQ (container.findById (9), nullptr);

    // clear detaches without deleting.
    container.clear ();
    EXPECT_TRUE (container.root->children.empty ());
    delete a;
    delete b;
}

TEST (GuiObject, TheDeepestEarliestReporterWinsAndADisabledParentHidesItsSubtree)
{
    std::vector<std::string> log;
    ZC_GUI_CONTAINER container;
    Probe* outer = probe (container.root, 1, ZEK::GUI_EVENT_ENTER, 0, &log);
    Probe* inner = probe (outer, 2, ZEK::GUI_EVENT_LEAVE, 0, &log);
    probe (outer, 3, ZEK::GUI_EVENT_CLICK, 0, &log);

    ZS_GUI_EVENT_RECORD* r = container.onKeyDown ();
    ASSERT_NE (r, nullptr);
    EXPECT_EQ (r->id, 2);
    EXPECT_EQ (r->event, ZEK::GUI_EVENT_LEAVE);
    EXPECT_EQ (container.lastEvent, r);
    // The later sibling and the outer element's own slot are not asked.
    EXPECT_EQ (log, (std::vector<std::string> {"down 2"}));

    // The same order holds for every pass.
    log.clear ();
    container.onKeyUp ();
    container.onMouseMove ();
    container.update ();
    EXPECT_EQ (log, (std::vector<std::string> {"up 2", "move 2", "update 2"}));

    // Nobody inside reports: the parent's own slot answers.
    inner->reports = 0;
    log.clear ();
    EXPECT_EQ (container.onKeyDown ()->id, 3);
    inner->enabled = false;
    log.clear ();
    EXPECT_EQ (container.onKeyDown ()->id, 3);
    EXPECT_EQ (log, (std::vector<std::string> {"down 3"})); // the disabled child is not asked

    // A disabled parent: no pass reaches it or its children, drawing does.
    outer->setEnabled (false);
    EXPECT_FALSE (inner->enabled);
    log.clear ();
    EXPECT_EQ (container.onKeyDown (), nullptr);
    EXPECT_EQ (container.onMouseMove (), nullptr);
    container.update ();
    EXPECT_EQ (container.lastEvent, nullptr);
    EXPECT_TRUE (log.empty ());
    container.rebuildLevels ();
    container.draw ();
    EXPECT_EQ (log, (std::vector<std::string> {"draw 1", "draw 2", "draw 3"}));
}

TEST (GuiObject, AFocusCodeFocusesTheParentAndUnfocusesTheOtherSubtrees)
{
    // Key passes unfocus every other subtree; the update pass only the
    // children before the reporter.
    struct Case
    {
        bool update;
        bool firstFocused, lastFocused;
    };
    for (const Case c : {Case {false, false, false}, Case {true, false, true}})
    {
        SCOPED_TRACE (c.update ? "update" : "key down");
        ZC_GUI_CONTAINER container;
        Probe* first = probe (container.root, 1);
        Probe* firstChild = probe (first, 11);
        Probe* reporter = probe (container.root, 2, ZEK::GUI_EVENT_CLICK);
        Probe* last = probe (container.root, 3);
        Probe* lastChild = probe (last, 31);
        container.root->setFocused (true);

        if (c.update)
            container.update ();
        else
            container.onKeyDown ();
        EXPECT_TRUE (container.root->focused);
        EXPECT_TRUE (reporter->focused); // the reporter keeps its own state
        EXPECT_EQ (first->focused, c.firstFocused);
        EXPECT_EQ (firstChild->focused, c.firstFocused);
        EXPECT_EQ (last->focused, c.lastFocused);
        EXPECT_EQ (lastChild->focused, c.lastFocused);
    }

    // Enter and leave take no focus.
    ZC_GUI_CONTAINER container;
    Probe* other = probe (container.root, 1);
    probe (container.root, 2, ZEK::GUI_EVENT_ENTER);
    other->focused = true;
    container.onKeyDown ();
    EXPECT_FALSE (container.root->focused);
    EXPECT_TRUE (other->focused);
}

TEST (GuiObject, TheMouseMovePassCopiesThePointerEvenIntoADisabledElement)
{
    ZC_GUI_CONTAINER container;
    Probe* element = probe (container.root, 1);
    container.onMouseMove (); // no input object: (0, 0), and no crash
    EXPECT_EQ (element->mouseX, 0.0f);

    ZCInput input;
    input.mousePosition = ZS_POINTi (120, 45);
    element->enabled = false;
    container.onMouseMove ();
    EXPECT_EQ (element->mouseX, 120.0f);
    EXPECT_EQ (element->mouseY, 45.0f);
}

TEST (GuiObject, LevelsListTreeOrderAndGroupTexturesByTheSwapWalk)
{
    std::vector<std::string> log;
    ZC_GUI_CONTAINER container;
    // Textures A (t1), B (t2), C (t1) draw A, C, B.
    probe (container.root, 1, 0, 0x1000, &log);
    Probe* b = probe (container.root, 2, 0, 0x2000, &log);
    probe (container.root, 3, 0, 0x1000, &log);
    Probe* nested = probe (b, 4, 0, 0, &log);
    probe (nested, 5, 0, 0, &log);
    container.rebuildLevels ();
    ASSERT_EQ (container.levels.size (), 4u); // the deepest level entered adds an empty one
    EXPECT_EQ (ids (container.levels[0]), (std::vector<int> {1, 3, 2}));
    EXPECT_EQ (ids (container.levels[1]), (std::vector<int> {4}));
    EXPECT_EQ (ids (container.levels[2]), (std::vector<int> {5}));
    EXPECT_TRUE (container.levels[3].empty ());
    container.draw ();
    EXPECT_EQ (log, (std::vector<std::string> {"draw 1", "draw 3", "draw 2", "draw 4", "draw 5"}));

    // Labels (0) and images (one shared handle): [L1, I2, L3, I4, L5] becomes
    // L1, L3, L5, I4, I2 -- the walk swaps, it does not sort stably.
    ZC_GUI_CONTAINER mixed;
    for (int id = 1; id <= 5; ++id)
        probe (mixed.root, id, 0, id % 2 ? 0 : 0x3000);
    mixed.rebuildLevels ();
    EXPECT_EQ (ids (mixed.levels[0]), (std::vector<int> {1, 3, 5, 4, 2}));

    ZC_GUI_CONTAINER empty;
    empty.rebuildLevels ();
    EXPECT_TRUE (empty.levels.empty ());
}

TEST (GuiObject, VisibilityAlphaEnablingAndResourcesRecurse)
{
    std::vector<std::string> log;
    ZC_GUI_CONTAINER container;
    Probe* parent = probe (container.root, 1, 0, 0, &log);
    Probe* child = probe (parent, 2, 0, 0, &log);

    parent->setVisible (false);
    EXPECT_FALSE (child->visible);
    parent->drawRecursive ();
    EXPECT_TRUE (log.empty ());
    // The container's level drawing does not look at visibility: widgets do.
    container.rebuildLevels ();
    container.draw ();
    EXPECT_EQ (log.size (), 2u);
    parent->setVisible (true);
    log.clear ();
    parent->drawRecursive ();
    EXPECT_EQ (log, (std::vector<std::string> {"draw 1", "draw 2"}));

    container.setAlpha (0.25f);
    EXPECT_EQ (container.root->alpha, 0.25f);
    EXPECT_EQ (child->alpha, 0.25f);
    container.setEnabled (false);
    EXPECT_FALSE (child->enabled);
}

TEST (GuiObject, ButtonHelpersTouchOnlyButtons)
{
    ZC_GUI_CONTAINER container;
    Probe* button = probe (container.root, 1);
    button->type = ZEK::GUI_TYPE_BUTTON5;
    Probe* other = probe (container.root, 2);

    ZEK::hideGuiButton (&container, 1);
    EXPECT_FALSE (button->visible);
    EXPECT_FALSE (button->enabled);
    ZEK::showGuiButton (&container, 1);
    EXPECT_TRUE (button->visible);
    EXPECT_TRUE (button->enabled);
    ZEK::disableGuiButton (&container, 1);
    EXPECT_FALSE (button->enabled);
    ZEK::enableGuiButton (&container, 1);
    EXPECT_TRUE (button->enabled);

    ZEK::hideGuiButton (&container, 2);
    ZEK::disableGuiButton (&container, 3);
    ZEK::disableGuiButton (nullptr, 1);
    EXPECT_TRUE (other->visible);
    EXPECT_TRUE (other->enabled);
}
