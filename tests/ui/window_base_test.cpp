/*
 * Checks a window's whole life: reading its description, placement, loading, showing and hiding,
 * input, and the once-a-second hook. The tests mostly build a window from an XML string with make,
 * drive it with show, hide and simulated input, and let time pass with frames, given a count and a
 * frame length in seconds. Hooks and callbacks append to one shared log, and take hands over what
 * has gathered and empties it. A test therefore has to take entries it does not care about before
 * the step it wants to judge, and the order inside a taken log is part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object_list.h"
#include "engine/media/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "tests/ui/window_fixture.h"

namespace
{
// A button of id 5 and one of id 6, 50 x 40 each, and an image of id 7.
const char* const kButtons = R"(
  <GUI>
    <BUTTON5 ID="5" TEXTURE="button.png"><POSITION>500 300</POSITION></BUTTON5>
    <BUTTON5 ID="6" TEXTURE="button.png"><POSITION>500 400</POSITION></BUTTON5>
    <IMAGE ID="7" TEXTURE="pic.png"><POSITION>100 100</POSITION></IMAGE>
  </GUI>
  <sounds><item id="5" sound="tick"/></sounds>)";

// The GUI's coordinates are the screen's when the window rests at the origin.
const char* const kAtOrigin = "_typePos=\"POS_IN_PIX\" _position=\"0 0\" ";

// Both arguments are pasted in unescaped, so the attributes bring their own quotes and the
// children may be several sibling elements, as in kButtons.
std::string window (const std::string& attributes, const std::string& children = "")
{
    return "<window " + attributes + ">" + children + "</window>";
}

// Counts the list's entries with the given name; the tests use it to see which bots a show or hide
// has left in showHideBots.
int count (const ZEK::ZC_BASE_LIST& list, const std::string& name)
{
    int n = 0;
    // An empty slot adds 0: the null test comes first, so the name is not read through a null
    // pointer.
    for (size_t i = 0; i < list.size (); ++i)
        n += list.at (i) && list.at (i)->name == name;
    return n;
}
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class WindowBase : public WindowFixture
{
};

// Each row loads a window from its attributes alone and compares every configuration field, so a
// row also shows which defaults an attribute leaves untouched.
TEST_F (WindowBase, DescriptionAttributesSetTheConfiguration)
{
    struct Case
    {
        const char* attributes;
        // Compared as raw numbers. The rows show that names are matched with their case: "SH_FADE"
        // gives 1 but "sh_fade" gives 0, and "POS_IN_PIX" gives 1 but "pos_in_pix" gives 2, while
        // an absent position type gives 0.
        int typeOpen, typeClose, typePos;
        // A time is read only when its show type is a known one: with "sh_fade", "_timeShow" of 2
        // is ignored and 0.5 stays. Without "_timeHide" the hide takes the show's time, so
        // "_timeShow" of 0.25 gives 0.25 for both, and -1 gives 0 for both.
        float timeShow, timeHide, delayShow, delayHide;
        // "_layer" wins over "layer" in whichever order they stand. Both -1 and a number too large
        // for 32 bits end as 4294967295.
        uint32_t layer;
        int modal;
    };
    const Case cases[] = {
        {"", 3, 3, 0, 0.5f, 0.5f, 0, 0, 0, 0},
        // The default open type counts as a type.
        {"_timeShow=\"0.25\"", 3, 3, 0, 0.25f, 0.25f, 0, 0, 0, 0},
        {"_typeOpen=\"SH_FADE\" _timeShow=\"2\"", 1, 3, 0, 2, 2, 0, 0, 0, 0},
        {"_typeOpen=\"sh_fade\" _timeShow=\"2\"", 0, 3, 0, 0.5f, 0.5f, 0, 0, 0, 0},
        {"_typeClose=\"none\" _timeHide=\"2\"", 3, 0, 0, 0.5f, 0.5f, 0, 0, 0, 0},
        {"_typeClose=\"SH_MOMENTAL\" _timeHide=\"2\" _timeShow=\"1\"", 3, 6, 0, 1, 2, 0, 0, 0, 0},
        // A time that never ends, or a negative one, counts as 0; "1e999" is
        // read as the largest float.
        {"_timeShow=\"-1\"", 3, 3, 0, 0, 0, 0, 0, 0, 0},
        {"_timeShow=\"1e999\" _timeHide=\"2\"", 3, 3, 0, 0, 2, 0, 0, 0, 0},
        {"_timeShow=\"nan\" _timeHide=\"-1e999\"", 3, 3, 0, 0, 0, 0, 0, 0, 0},
        {"_typeOpen=\"SH_MOVE_LEFT\" _typeClose=\"SH_MOVE_RIGHT\" _typePos=\"POS_IN_PIX\"", 4, 5, 1, 0.5f, 0.5f, 0, 0,
         0, 0},
        {"_typeOpen=\"SH_MOVE_UP\" _typePos=\"pos_in_pix\"", 2, 3, 2, 0.5f, 0.5f, 0, 0, 0, 0},
        {"_delayShow=\"1.5x\" _delayHide=\"0.125\"", 3, 3, 0, 0.5f, 0.5f, 1.5f, 0.125f, 0, 0},
        {"_delayShow=\"1e999\" _delayHide=\"-2\"", 3, 3, 0, 0.5f, 0.5f, 0, 0, 0, 0},
        {"layer=\"3\" _layer=\"7\"", 3, 3, 0, 0.5f, 0.5f, 0, 0, 7, 0},
        {"_layer=\"7\" layer=\"3\"", 3, 3, 0, 0.5f, 0.5f, 0, 0, 7, 0},
        {"layer=\"99999999999\"", 3, 3, 0, 0.5f, 0.5f, 0, 0, 4294967295u, 0},
        {"layer=\"-1\"", 3, 3, 0, 0.5f, 0.5f, 0, 0, 4294967295u, 0},
        {"_modal=\"1\"", 3, 3, 0, 0.5f, 0.5f, 0, 0, 0, 1},
        {"_modal=\"yes\"", 3, 3, 0, 0.5f, 0.5f, 0, 0, 0, 1},
        {"_modal=\"True\"", 3, 3, 0, 0.5f, 0.5f, 0, 0, 0, 1},
        {"_modal=\"0\"", 3, 3, 0, 0.5f, 0.5f, 0, 0, 0, 0},
        {"_modal=\"no\"", 3, 3, 0, 0.5f, 0.5f, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        // Names the row's attributes in a failure message, since all rows share the same
        // expectations.
        SCOPED_TRACE (c.attributes);
        auto w = make (window (c.attributes));
        EXPECT_EQ (w->typeOpen, c.typeOpen);
        EXPECT_EQ (w->typeClose, c.typeClose);
        EXPECT_EQ (w->typePos, c.typePos);
        EXPECT_FLOAT_EQ (w->timeShow, c.timeShow);
        EXPECT_FLOAT_EQ (w->timeHide, c.timeHide);
        EXPECT_FLOAT_EQ (w->delayShow, c.delayShow);
        EXPECT_FLOAT_EQ (w->delayHide, c.delayHide);
        EXPECT_EQ (w->layer, c.layer);
        EXPECT_EQ (w->isModal (), c.modal == 1);
    }
    auto named = make (window ("_name=\"title\""));
    EXPECT_EQ (named->getName (), "title");
    // The default name is compared letter for letter, in exactly this spelling.
    EXPECT_EQ (make (window (""))->getName (), "gWidnow");
}

// The expected numbers are for a screen of 1024 x 768. A slide covers twice the resting
// coordinate, not one screen: resting at 0.75 * 768 = 576, a downward slide starts at 576 - 1152 =
// -576 and ends at 576 + 1152 = 1728. Only for a window in the middle does this equal a full
// screen. A fade or a momentary show keeps all three places the same.
TEST_F (WindowBase, PlacementsFollowTheShowTypesAndThePositionType)
{
    struct Case
    {
        const char* attributes;
        // Pixel positions of the window before the show, at rest and after the hide, in that
        // order.
        float openX, openY, normalX, normalY, closeX, closeY;
    };
    const Case cases[] = {
        {"", 512, -384, 512, 384, 512, 1152},
        {"_typeOpen=\"SH_MOVE_UP\" _typeClose=\"SH_MOVE_UP\"", 512, 1152, 512, 384, 512, -384},
        {"_typeOpen=\"SH_MOVE_LEFT\" _typeClose=\"SH_MOVE_LEFT\"", 1536, 384, 512, 384, -512, 384},
        {"_typeOpen=\"SH_MOVE_RIGHT\" _typeClose=\"SH_MOVE_RIGHT\"", -512, 384, 512, 384, 1536, 384},
        {"_typeOpen=\"SH_FADE\" _typeClose=\"SH_MOMENTAL\"", 512, 384, 512, 384, 512, 384},
        // The middle of the screen ignores "_position".
        {"_typePos=\"POS_MIDDLE_SCREEN\" _position=\"0.1 0.1\"", 512, -384, 512, 384, 512, 1152},
        {"_typePos=\"relative\" _position=\"0.25 0.75\"", 256, -576, 256, 576, 256, 1728},
        // Pixels: the relative position is derived, so the slides keep them.
        {"_typePos=\"POS_IN_PIX\" _position=\"256 192\" _typeOpen=\"SH_MOVE_RIGHT\" _typeClose=\"SH_MOVE_UP\"", -256,
         192, 256, 192, 256, -192},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto w = make (window (c.attributes));
        EXPECT_FLOAT_EQ (w->openStart.transform.position.x, c.openX);
        EXPECT_FLOAT_EQ (w->openStart.transform.position.y, c.openY);
        EXPECT_FLOAT_EQ (w->normal.transform.position.x, c.normalX);
        EXPECT_FLOAT_EQ (w->normal.transform.position.y, c.normalY);
        // Checked for pixel placement too: 256 / 1024 and 192 / 768 both give a relative position
        // of 0.25.
        EXPECT_FLOAT_EQ (w->normal.relX, c.normalX / 1024.0f);
        EXPECT_FLOAT_EQ (w->normal.relY, c.normalY / 768.0f);
        EXPECT_FLOAT_EQ (w->closeEnd.transform.position.x, c.closeX);
        EXPECT_FLOAT_EQ (w->closeEnd.transform.position.y, c.closeY);
        // A loaded window waits at its open start.
        EXPECT_FLOAT_EQ (w->windowTransform->transform.position.x, c.openX);
        EXPECT_FLOAT_EQ (w->windowTransform->transform.position.y, c.openY);
    }

    // The screen size is the one given, not the desktop's.
    ZCWindow::setScreenSize (800, 600);
    // Made after the size was set, because the placements are already worked out when loading
    // ends. The middle is now (400, 300), and the slide down starts at 300 - 600 = -300.
    auto small = make (window ("", "<background>pic.png</background>"));
    EXPECT_FLOAT_EQ (small->normal.transform.position.x, 400);
    EXPECT_FLOAT_EQ (small->openStart.transform.position.y, -300);
    // The background stands at the middle of the screen from the start, although the window itself
    // still waits at its open start above the screen.
    EXPECT_FLOAT_EQ (small->background->transform->position.x, 400);
    EXPECT_FLOAT_EQ (small->background->transform->position.y, 300);
}

TEST_F (WindowBase, ChildrenGiveTheGuiBackgroundSoundsAndSettings)
{
    // The sounds list covers the odd cases together: an element before the first "item" is
    // skipped, later elements count whatever their name, a missing id is read as 0, and a repeated
    // id keeps the last sound.
    auto w = make (window ("", R"(
      <GUI><IMAGE ID="7" TEXTURE="pic.png"/></GUI>
      <background START_COLOR="0 255 255 255" END_COLOR="255 10 20 30" SIZE="100 50">pic.png</background>
      <bots><bot><item key="type" value="show"/></bot><bot/></bots>
      <sounds>
        <sound id="1" sound="before the first item"/>
        <item id="2" sound="first"/>
        <other id="3" sound="any name counts"/>
        <!-- a comment is no item -->
        <item sound="no id"/>
        <item id="2" sound="later"/>
      </sounds>
      <SETTINGS value="upper"/>)"));
    EXPECT_NE (w->getGui ()->findById (7), nullptr);
    // The empty bot element counts as a description as well.
    EXPECT_EQ (w->botDescriptions.size (), 2u);
    EXPECT_EQ (w->getClickSound (1), "");
    EXPECT_EQ (w->getClickSound (2), "later");
    EXPECT_EQ (w->getClickSound (3), "any name counts");
    EXPECT_EQ (w->getClickSound (0), "no id");
    // Three entries for ids 2, 3 and 0; the repeated 2 replaced its sound instead of adding one.
    EXPECT_EQ (w->sounds.size (), 3u);
    // The four decimals are alpha, red, green and blue: "0 255 255 255" becomes 0x00FFFFFF, and
    // "255 10 20 30" becomes 0xFF0A141E.
    EXPECT_EQ (w->startColor.argb, 0x00FFFFFFu);
    EXPECT_EQ (w->endColor.argb, 0xFF0A141Eu);

    // The background: centred on the screen at the start colour, drawn first.
    ASSERT_NE (w->background, nullptr);
    w->loadResources ();
    // One reference from the image in the GUI and one from the background, which share the
    // picture.
    EXPECT_EQ (refCount ("pic.png"), 2);
    device ().clearLog ();
    w->draw ();
    const std::vector<ZS_VERTEX> v = drawnVertices ();
    // Two quads of four vertices. The first four belong to the background, so it lies under the
    // GUI.
    ASSERT_EQ (v.size (), 8u);
    // A size of 100 x 50 centred on (512, 384) reaches from (462, 359) to (562, 409); vertices 0
    // and 2 are opposite corners.
    EXPECT_FLOAT_EQ (v[0].x, 462);
    EXPECT_FLOAT_EQ (v[0].y, 359);
    EXPECT_FLOAT_EQ (v[2].x, 562);
    EXPECT_FLOAT_EQ (v[2].y, 409);
    EXPECT_EQ (v[0].color, 0x00FFFFFFu);
    // No hide is running, so even without the "now" flag the unload happens at once and both
    // references go.
    w->unloadResources (false);
    EXPECT_EQ (refCount ("pic.png"), 0);

    // The hooks in reading order; "settings" wins over "SETTINGS".
    pugi::xml_document document;
    ASSERT_TRUE (document.load_string ("<w><GUI/><SETTINGS value=\"upper\"/><settings value=\"lower\"/></w>"));
    LoggingWindow plain (log);
    // Drops what the first window logged, so that the next take shows only this load.
    log.clear ();
    plain.load (document.document_element ());
    EXPECT_EQ (take (), (Log {"load", "guiLoaded", "settings lower"}));
    auto bare = make (window (""));
    EXPECT_EQ (bare->background, nullptr);
}

TEST_F (WindowBase, ShowAndHideRunTheirHooksCallbacksAndFlagsInOrder)
{
    // Frames of 1/8 s keep the sums exact.
    auto w = make (window ("_typeOpen=\"SH_MOVE_UP\" _typeClose=\"SH_MOVE_DOWN\" _delayShow=\"0.25\" _timeShow=\"0.5\" "
                           "_delayHide=\"0.125\""));
    // Loading logs an entry of its own, which the take below discards.
    w->loadResources ();
    take ();
    w->show (false);
    // Each hook is followed by the lifecycle callback of its slot: 0 and 1 for the begin and start
    // of a show, 2 for its end, 3 to 5 the same for a hide, 6 and 7 for input going off and on.
    EXPECT_EQ (take (), (Log {"showBegin", "lc 0", "showStarted", "lc 1"}));
    EXPECT_TRUE (w->isShown ());
    EXPECT_EQ (w->inTransition, 1);
    EXPECT_EQ (w->hidden, 0);
    // During the transition a key is taken, key-up and moves are not answered.
    EXPECT_EQ (keyDown (*w), ZEK::MSG_RESULT_STOP);
    EXPECT_EQ (keyUp (*w), nullptr);
    EXPECT_EQ (w->onMouseMove (), nullptr);

    // The update result is 2 as long as the window is on screen, transitions included, and 0 once
    // it is hidden.
    EXPECT_EQ (frames (*w, 5, 0.125f), 2);
    EXPECT_EQ (take (), Log {});
    EXPECT_EQ (frames (*w, 1, 0.125f), 2) << "delayShow + timeShow = 6 frames";
    EXPECT_EQ (take (), (Log {"shown", "lc 2"}));
    EXPECT_EQ (w->inTransition, 0);
    // These are the seventh and eighth frames since the show: 8 * 0.125 = 1 s. The second counter
    // thus runs during the delay and the slide too, and reaching 1 exactly is enough.
    frames (*w, 2, 0.125f);
    EXPECT_EQ (take (), Log {"second"});
    EXPECT_FLOAT_EQ (w->windowTransform->transform.position.x, 512);
    EXPECT_FLOAT_EQ (w->windowTransform->transform.position.y, 384);
    EXPECT_EQ (keyDown (*w), 0) << "nothing under the pointer";

    w->hide (false);
    EXPECT_EQ (take (), (Log {"hideBegin", "lc 3", "hideStarted", "lc 4"}));
    EXPECT_EQ (w->inTransition, 1);
    // A show while the hide runs does nothing.
    w->show (false);
    EXPECT_EQ (take (), Log {});
    // "_timeHide" is absent, so the hide lasts the show's 0.5 s after its delay of 0.125 s: 0.625
    // / 0.125 = 5 frames, of which these are the first four.
    EXPECT_EQ (frames (*w, 4, 0.125f), 2);
    EXPECT_EQ (take (), Log {});
    EXPECT_EQ (frames (*w, 1, 0.125f), 0) << "delayHide + timeHide = 5 frames";
    EXPECT_EQ (take (), (Log {"hidden", "lc 5"}));
    EXPECT_EQ (w->hidden, 1);
    EXPECT_FALSE (w->isShown ());
    EXPECT_EQ (w->inTransition, 0);
    // Further updates of a hidden window keep answering 0.
    EXPECT_EQ (frames (*w, 1, 0.125f), 0);
    // Back at the open start, for the next show.
    EXPECT_FLOAT_EQ (w->windowTransform->transform.position.y, 1152);

    w->disableInput ();
    w->enableInput ();
    EXPECT_EQ (take (), (Log {"inputDisabled", "lc 6", "inputEnabled", "lc 7"}));
}

// In all three rows no animation time is left, yet delayShow still counts: the window stands in
// place at once but is reported as shown only after 0.25 s, which is two frames.
TEST_F (WindowBase, AnImmediateShowAnUnknownTypeOrAnEndlessTimeRestsAtOnce)
{
    struct Case
    {
        const char* attributes;
        bool immediate;
    };
    // The second row names a type the loader does not know, so its time of 3 is ignored; in the
    // third, the endless time counts as 0.
    const Case cases[] = {
        {"_delayShow=\"0.25\"", true},
        {"_delayShow=\"0.25\" _typeOpen=\"SH_NONE\" _timeShow=\"3\"", false},
        {"_delayShow=\"0.25\" _typeOpen=\"SH_FADE\" _timeShow=\"1e999\"", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto w = make (window (c.attributes));
        w->show (c.immediate);
        EXPECT_FLOAT_EQ (w->windowTransform->transform.position.y, 384);
        frames (*w, 1, 0.125f);
        EXPECT_EQ (w->inTransition, 1);
        take ();
        frames (*w, 1, 0.125f);
        EXPECT_EQ (take (), (Log {"shown", "lc 2"})) << "after delayShow alone";
        w->hide (true);
        take ();
        EXPECT_FLOAT_EQ (w->windowTransform->transform.position.y, 1152) << "at the close end at once";
        // An immediate hide moves the window within the call, but "hidden" is logged only by the
        // next update, so one frame is needed here.
        EXPECT_EQ (frames (*w, 1, 0.125f), 0);
        // Beyond the Part's range, the lifecycle slots are ignored.
        w->setLifecycleCallback (8, nullptr, [] (void*) { log.push_back ("stray"); });
        w->setLifecycleCallback (-1, nullptr, [] (void*) { log.push_back ("stray"); });
        // This show, with the frame before it, would bring out a "stray" entry if an out-of-range
        // slot had been stored or had overwritten a valid one.
        w->show (true);
        EXPECT_EQ (take (), (Log {"hidden", "lc 5", "showBegin", "lc 0", "showStarted", "lc 1"}));
    }
}

// A colour bot is made only if the start and end colours differ; otherwise the background's colour
// is left alone.
TEST_F (WindowBase, TheBackgroundFadesOnlyBetweenDifferentColours)
{
    const std::string fading = "<background START_COLOR=\"0 255 255 255\" END_COLOR=\"255 255 255 255\">pic.png</background>";
    auto w = make (window ("_typeOpen=\"SH_FADE\" _typeClose=\"SH_FADE\" _timeShow=\"0.5\"", fading));
    w->show (false);
    EXPECT_EQ (count (w->showHideBots, "bot_color"), 1);
    // Storage that getColor is handed; the colour is read through the pointer it returns.
    unsigned colour = 0;
    EXPECT_EQ (*w->background->getColor (&colour), 0x00FFFFFFu);
    // The fade takes 0.5 s, or four frames; the fifth makes sure that the end colour is reached
    // exactly.
    frames (*w, 5, 0.125f);
    EXPECT_EQ (*w->background->getColor (&colour), 0xFFFFFFFFu);
    w->hide (false);
    // Starting the hide must not make the colour jump; it changes only as frames pass.
    EXPECT_EQ (*w->background->getColor (&colour), 0xFFFFFFFFu);
    frames (*w, 4, 0.125f);
    // The shift leaves the alpha byte. Only an upper bound is checked, not the exact start colour.
    EXPECT_LT (*w->background->getColor (&colour) >> 24, 0x80u) << "towards the start colour over the hide";

    auto same = make (window ("", "<background START_COLOR=\"255 1 2 3\" END_COLOR=\"255 1 2 3\">pic.png</background>"));
    // A colour unlike both ends: had the show written the start or end colour, 0xFF010203 would be
    // found here instead.
    same->background->setColor (0xFF000000u);
    same->show (false);
    EXPECT_EQ (count (same->showHideBots, "bot_color"), 0);
    EXPECT_EQ (*same->background->getColor (&colour), 0xFF000000u);
}

// Unloading while the window slides or fades out would take its pictures away while they are still
// being drawn, so the request is only noted and carried out when the hide ends.
TEST_F (WindowBase, AnUnloadDuringAHideWaitsForItsEnd)
{
    auto w = make (window ("_typeClose=\"SH_FADE\" _timeHide=\"0.5\"", std::string (kButtons) +
                                                                         "<background>pic.png</background>"));
    w->loadResources ();
    EXPECT_TRUE (w->isLoaded ());
    // One reference for each of the two buttons; pic.png likewise has two, from the image and the
    // background.
    EXPECT_EQ (refCount ("button.png"), 2);
    EXPECT_EQ (refCount ("pic.png"), 2);
    w->show (true);
    // One frame ends the immediate show, so that the hide starts from a window at rest.
    frames (*w, 1, 0.125f);
    w->hide (false);
    take ();
    w->unloadResources (false);
    EXPECT_TRUE (w->isLoaded ());
    EXPECT_EQ (w->unloadPending, 1);
    EXPECT_EQ (take (), Log {});
    // Four frames make up the 0.5 s of the hide. The hidden hook and its callback come first, the
    // unloading after them.
    frames (*w, 4, 0.125f);
    EXPECT_EQ (take (), (Log {"hidden", "lc 5", "resourcesUnloaded"}));
    EXPECT_FALSE (w->isLoaded ());
    EXPECT_EQ (refCount ("button.png"), 0);
    EXPECT_EQ (refCount ("pic.png"), 0);
    // The repository still has the entry; only its picture is no longer loaded.
    EXPECT_FALSE (g_repository->findEntry ("pic.png")->loaded) << "garbage collected";

    // now: at once, even in a transition.
    w->loadResources ();
    EXPECT_EQ (take (), Log {"resourcesLoaded"});
    // Starts a transition that is still running at the next line, to show that the "now" flag does
    // not wait for it.
    w->show (false);
    w->unloadResources (true);
    EXPECT_FALSE (w->isLoaded ());
    EXPECT_EQ (refCount ("pic.png"), 0);
}

// Mend: a show that does not fade in makes a faded-out GUI visible again.
TEST_F (WindowBase, AShowAfterAFadeOutShowsTheGuiWhole)
{
    struct Case
    {
        const char* attributes;
        bool immediate;
    };
    // Four ways to show without fading in: a slide, a momentary show, an unknown type, and a fade
    // type that is overruled by the immediate flag.
    const Case cases[] = {
        {"_typeOpen=\"SH_MOVE_UP\" _typeClose=\"SH_FADE\"", false},
        {"_typeOpen=\"SH_MOMENTAL\" _typeClose=\"SH_FADE\"", false},
        {"_typeOpen=\"none\" _typeClose=\"SH_FADE\"", false},
        {"_typeOpen=\"SH_FADE\" _typeClose=\"SH_FADE\"", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto w = make (window (c.attributes, kButtons));
        w->loadResources ();
        auto* image = w->getGui ()->findById (7);
        w->show (true);
        frames (*w, 1, 0.125f);
        w->hide (false);
        // The sleep fires before the fade's last step: the GUI is left nearly clear.
        frames (*w, 4, 0.125f);
        ASSERT_EQ (w->hidden, 1);
        // Makes sure the GUI really was left faded; otherwise the checks after the show would
        // prove nothing.
        EXPECT_LT (image->alpha, 0.3f);
        w->show (c.immediate);
        // Checked before any frame has run: the show itself must restore the alpha, as no bot will
        // raise it later. The root is checked as well as the image below it.
        EXPECT_FLOAT_EQ (image->alpha, 1.0f);
        EXPECT_FLOAT_EQ (w->getGui ()->root->alpha, 1.0f);
        // Clears earlier drawing, so that the four vertices are the image's own and their alpha
        // byte shows that the restored value reaches the renderer.
        device ().clearLog ();
        image->draw ();
        const std::vector<ZS_VERTEX> v = drawnVertices ();
        ASSERT_EQ (v.size (), 4u);
        EXPECT_EQ (v[0].color >> 24, 255u);
    }
}

// Mend: a hide drops the bots of the show it interrupts; a second hide
// finishes once.
TEST_F (WindowBase, AHideDuringAShowOrAnotherHideFinishesOnce)
{
    auto w = make (window ("_typeOpen=\"SH_MOVE_UP\" _typeClose=\"SH_MOVE_DOWN\" _timeShow=\"0.5\"", kButtons));
    w->show (false);
    // Two of the show's four frames, so the hide below cuts it off halfway.
    frames (*w, 2, 0.125f);
    take ();
    w->hide (false);
    EXPECT_EQ (take (), (Log {"hideBegin", "lc 3", "hideStarted", "lc 4"}));
    // The single move left is the hide's own; with both in the list, two bots would be moving the
    // window in opposite directions.
    EXPECT_EQ (count (w->showHideBots, "bot_move"), 1) << "the show's move is gone";
    // With the two frames before the hide this makes 0.5 s, the moment at which the show would
    // have logged "shown".
    frames (*w, 2, 0.125f);
    EXPECT_EQ (take (), Log {}) << "the show's sleep no longer fires";
    EXPECT_EQ (keyDown (*w), ZEK::MSG_RESULT_STOP) << "no input while sliding out";
    w->hide (false);
    EXPECT_EQ (take (), (Log {"hideBegin", "lc 3", "hideStarted", "lc 4"})) << "a second hide still runs its hooks";
    // The second hide replaces the first one's sleep. Two sleeps would finish the hide twice.
    EXPECT_EQ (count (w->showHideBots, "bot_sleep"), 1);
    // Eight frames are twice the hide's 0.5 s, long enough for a leftover sleep to log a second
    // "hidden".
    EXPECT_EQ (frames (*w, 8, 0.125f), 0);
    EXPECT_EQ (take (), (Log {"hidden", "lc 5"}));
    EXPECT_FLOAT_EQ (w->windowTransform->transform.position.y, 1152);
    EXPECT_EQ (frames (*w, 4, 0.125f), 0);
    EXPECT_EQ (take (), Log {});
}

TEST_F (WindowBase, AKeyUpClickCallsTheSoundTheButtonAndTheCallback)
{
    // With the window at the origin, the pointer coordinates below can be read straight from
    // kButtons.
    auto w = make (window (kAtOrigin, kButtons));
    w->loadResources ();
    w->show (true);
    frames (*w, 1, 0.125f);
    take ();
    auto* five = w->getGui ()->findById (5);
    auto* six = w->getGui ()->findById (6);

    pointer (500, 300);
    EXPECT_EQ (w->onMouseMove (), &five->record);
    // A key-down answers with a number: 0 when nothing took it, MSG_RESULT_STOP during a
    // transition, or the address of the answering widget's record.
    EXPECT_EQ (keyDown (*w), reinterpret_cast<intptr_t> (&five->record)) << "the press is answered";
    EXPECT_EQ (take (), Log {}) << "enter and press call nothing";
    EXPECT_EQ (keyUp (*w), &five->record);
    // The order is fixed: the sound mapped to the id, then the window's own button hook, then the
    // click callback.
    EXPECT_EQ (take (), (Log {"sound tick", "button 5", "click 5"}));

    // The first move reports 5's leave, the second 6's enter.
    pointer (500, 400);
    // A move reports one event, so going straight from one button to the other takes two passes
    // before 6 can answer.
    w->onMouseMove ();
    EXPECT_EQ (w->onMouseMove (), &six->record);
    keyDown (*w);
    EXPECT_EQ (keyUp (*w), &six->record);
    EXPECT_EQ (take (), (Log {"sound ", "button 6", "click 6"})) << "no sound mapped: an empty name";

    // Another event on key-up: returned, nothing called.
    auto* image = w->getGui ()->findById (7);
    // The event is set by hand to get a key-up answer that is not a click. It is put back to
    // GUI_EVENT_NONE later, or the image would go on answering.
    image->record.event = ZEK::GUI_EVENT_PRESS;
    pointer (10, 10);
    w->onMouseMove ();
    EXPECT_EQ (keyUp (*w), &image->record);
    EXPECT_EQ (take (), Log {});

    // Locked: none of the three inputs reaches the GUI.
    image->record.event = ZEK::GUI_EVENT_NONE;
    w->setInputLocked (true);
    pointer (500, 300);
    EXPECT_EQ (w->onMouseMove (), nullptr);
    EXPECT_EQ (keyDown (*w), 0);
    EXPECT_EQ (keyUp (*w), nullptr);
    // The pointer is already over button 5, but the locked window has not passed the move on, so
    // the button does not know it yet.
    EXPECT_EQ (static_cast<ZEK::ZC_GUI_BUTTON5*> (five)->getState (), ZEK::ZC_GUI_BUTTON5::STATE_NORMAL);
    EXPECT_EQ (take (), Log {});
    // Only the lock is lifted here; the hover checked below comes from the enableInput call that
    // follows.
    w->setInputLocked (false);
    w->enableInput ();
    EXPECT_EQ (static_cast<ZEK::ZC_GUI_BUTTON5*> (five)->getState (), ZEK::ZC_GUI_BUTTON5::STATE_HOVER)
        << "enabling runs a mouse-move pass";

    // Only the click type is stored.
    w->setEventCallback (ZEK::GUI_EVENT_PRESS, nullptr, [] (void*, int) { log.push_back ("press"); });
    keyDown (*w);
    keyUp (*w);
    // "inputEnabled" and its callback are still in the log from the enabling above. No "press"
    // appears, and the click callback set earlier still works.
    EXPECT_EQ (take (), (Log {"inputEnabled", "lc 7", "sound tick", "button 5", "click 5"}));
}

// The counter goes back to 0 when it reaches a second and drops the excess, so long or uneven
// frames make the calls drift later instead of catching up.
TEST_F (WindowBase, EachReachedSecondCallsOnSecondOnce)
{
    auto w = make (window (""));
    w->show (true);
    take ();
    // The immediate show ends in the first of these frames; at 0.8 s no second has been reached.
    frames (*w, 2, 0.4f);
    EXPECT_EQ (take (), (Log {"shown", "lc 2"}));
    frames (*w, 1, 0.4f);
    EXPECT_EQ (take (), Log {"second"}) << "at 1.2 s";
    // Had the 0.2 s left over been kept, these two frames would give 0.2 + 0.8 = 1 s and fire one
    // frame too early.
    frames (*w, 2, 0.4f);
    EXPECT_EQ (take (), Log {}) << "restarted from 0, not from 0.2";
    frames (*w, 1, 0.4f);
    EXPECT_EQ (take (), Log {"second"});
    frames (*w, 1, 1.5f);
    EXPECT_EQ (take (), Log {"second"}) << "one long frame fires once";
    // The 0.5 s beyond the second is dropped too.
    EXPECT_FLOAT_EQ (w->secondAccumulator, 0.0f);
}
