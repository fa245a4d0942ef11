/*
 * Drives a one-line text box, built from an XML description, through simulated mouse, key and time
 * events and checks its text, caret, focus, reports and drawn quads. The fixture builds a box,
 * places it at (300, 200) and by default restores it, which loads the font and makes the input
 * area. A click then gives the focus, and press() sends keys one by one through the shared input
 * state and the container, returning what was reported. The tables of cases call restart() between
 * boxes; it deletes the box, so a pointer taken earlier must not be used after it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/os/keys.h"
#include "engine/os/text.h"
#include "engine/ui/hit_area.h"
#include "engine/ui/line_box.h"
#include "tests/ui/text_box_fixture.h"

using ZEK::ZC_GUI_LINEBOX;
using Log = std::vector<std::string>;

namespace
{
// Letter key codes are taken to run on from keyA, so each offset is the letter's distance from A:
// 22 for W, 23 for X.
constexpr int kKeyB = os::keyA + 1, kKeyC = os::keyA + 2, kKeyW = os::keyA + 22, kKeyX = os::keyA + 23;

// The background is 120 x 40 centred on (300, 200): 240 < x < 360,
// 180 < y < 220; the input area 4 in from each edge, 112 x 32. Left-aligned
// text starts 10 in from the area's left edge at x 254, its top 4 above
// the middle, at y 196.
constexpr int kX = 300, kY = 200;
constexpr float kTextX = 254, kTextY = 196;

// The attributes land inside the opening tag after the four that TheReaderNeedsItsKeys proves
// necessary, the children between the tags. Passing one of those four again would give the element
// a duplicate attribute.
std::string boxXml (const std::string& attributes = "", const std::string& children = "")
{
    return R"(<LINEBOX ID="4" TEXTURE="lbox.png" FONT="box_font.xml" FONT_TEXTURE="box_font.png" )" + attributes + ">" +
           children + "</LINEBOX>";
}
}

class LineBox : public TextBoxes
{
protected:
    void SetUp () override
    {
        // The geometry worked out above rests on this size; another one moves nearly every
        // expected coordinate and pixel limit below.
        addPicture ("lbox.png", 120, 40);
        TextBoxes::SetUp ();
    }

    // With restore false the box has neither font nor input area yet, the state needed to check
    // what must wait for restoreResources().
    ZC_GUI_LINEBOX* box (const std::string& attributes = "", bool restore = true, const std::string& children = "")
    {
        return add (build<ZC_GUI_LINEBOX> (boxXml (attributes, children)), kX, kY, restore);
    }

    // A click at (x, y): what it reported.
    Log click (int x, int y) { return run ({{'m', x, y}, {'d'}, {'u'}}); }

    // The keys pressed in turn as the shell presses them on a US layout
    // (what each types included); what the box reported.
    Log press (const std::vector<int>& keys)
    {
        // Without this, reports from an earlier click or press would be counted again in the
        // returned log.
        log.clear ();
        for (int key : keys)
        {
            // The container's onKeyDown() takes no arguments, so the key and its character must be
            // in the input state before it is called. Each key gets its own round of key down,
            // dispatch and ageing, which makes a list with keyLeft three times three separate
            // presses.
            input.onKeyDown (key, os::usCharacter (key));
            report (container->onKeyDown ());
            input.ageKeys ();
        }
        return log;
    }

    // The 4 is the ID from boxXml. changed (5) is five equal entries, one for each character that
    // went in, and changed (0) is an empty log.
    static Log changed (int n) { return Log (size_t (n), "CHANGED 4"); }
};

TEST_F (LineBox, TypingKeepsToItsLimits)
{
    using namespace os;
    struct Case
    {
        const char* name;
        const char* attributes;
        std::wstring excluded;
        std::vector<int> keys;
        std::wstring text;
    };
    // In the second case the fifth w is refused at width 80, since 80 + 40 passes 112; an a still
    // goes in at 80 (80 + 20 = 100) and at 90 (110), but not at 100 (120). With MAXLENPIX 25 the
    // third a goes in because 20 is below 25, so the text ends 30 wide, past the limit.
    const Case cases[] = {
        {"MAXLEN 5 takes five", R"(MAXLEN="5")", L"", {keyA, kKeyB, kKeyC, keyA, kKeyB, kKeyC}, L"abcab"},
        // 112 pixels of area: a character goes in while two more of it
        // would still fit, so four 20-wide w and then two 10-wide a.
        {"two advances of the typed glyph", "", L"",
         {kKeyW, kKeyW, kKeyW, kKeyW, kKeyW, keyA, keyA, keyA}, L"wwwwaa"},
        {"MAXLENPIX: below the limit before the character", R"(MAXLENPIX="25")", L"", {keyA, keyA, keyA, keyA}, L"aaa"},
        {"excluded characters", "", L"b1", {keyA, kKeyB, key0 + 1, key0 + 2, kKeyB}, L"a2"},
        {"tab and control keys type nothing", "", L"",
         {keyTab, keyEnter, keyHome, keyEnd, keyInsert, keyEscape, keyUp, keyDown, keySpace, keyLeftButton + 1},
         L" "},
        {"MAXLEN 0 is no limit", R"(MAXLEN="0")", L"", {keyA, keyA, keyA, keyA, keyA, keyA, keyA}, L"aaaaaaa"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Focus, text and limits of the previous case go with its box.
        restart ();
        ZC_GUI_LINEBOX* line = box (c.attributes);
        line->setExcludedChars (c.excluded);
        // The same keys are played twice. A character accepted without the focus would show up in
        // the empty text expected next.
        EXPECT_EQ (press (c.keys), Log {}) << "unfocused: nothing";
        EXPECT_EQ (line->getText (), L"");
        EXPECT_EQ (click (kX, kY), Log {"PRESS 4"});
        // Counting reports by the final length works because no key list here erases anything: a
        // character in the text was reported once, and a refused key reports nothing.
        EXPECT_EQ (press (c.keys), changed (int (c.text.size ())));
        EXPECT_EQ (line->getText (), c.text);
        EXPECT_EQ (line->getCaret (), c.text.size ());
    }
}

// Backspace and delete change the text but leave the log empty, so whoever follows CHANGED hears
// of typed characters and not of erasures.
TEST_F (LineBox, EditingKeysMoveAndEraseWithoutReporting)
{
    using namespace os;
    // The text and caret are those after the whole key list. In "backspace after the first" the
    // caret goes from 3 to 1, the first backspace removes a and leaves it at 0, and the second
    // finds nothing before it.
    struct Case
    {
        const char* name;
        std::vector<int> keys;
        std::wstring text;
        unsigned caret;
    };
    // From the caret after the set text.
    const Case cases[] = {
        {"backspace at 0", {keyLeft, keyLeft, keyLeft, keyBackspace}, L"abc", 0},
        {"delete at 0", {keyLeft, keyLeft, keyLeft, keyDelete}, L"bc", 0},
        {"delete at the end", {keyDelete}, L"abc", 3},
        {"backspace after the first", {keyLeft, keyLeft, keyBackspace, keyBackspace}, L"bc", 0},
        {"right stops at the end", {keyLeft, keyRight, keyRight}, L"abc", 3},
        {"left stops at 0", {keyLeft, keyLeft, keyLeft, keyLeft, keyLeft}, L"abc", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        restart ();
        ZC_GUI_LINEBOX* line = box ();
        line->setText (L"abc");
        click (kX, kY);
        EXPECT_EQ (press (c.keys), Log {});
        EXPECT_EQ (line->getText (), c.text);
        EXPECT_EQ (line->getCaret (), c.caret);
    }

    // Typing inserts at the caret.
    restart ();
    ZC_GUI_LINEBOX* line = box ();
    line->setText (L"abc");
    click (kX, kY);
    // Two left keys take the caret from 3 to 1; x goes in between a and b and carries the caret on
    // to 2.
    EXPECT_EQ (press ({os::keyLeft, os::keyLeft, kKeyX}), changed (1));
    EXPECT_EQ (line->getText (), L"axbc");
    EXPECT_EQ (line->getCaret (), 2u);
}

TEST_F (LineBox, ShiftOrCapsLockGivesCapitals)
{
    ZC_GUI_LINEBOX* line = box ();
    click (kX, kY);
    press ({os::keyA});
    // usCharacter is given just the key code, so caps lock reaches the box through the key state.
    // The value has to outlast the ageKeys() call after each press, as both A and B come out as
    // capitals.
    input.keyState[os::keyCapsLock] = 1; // exactly one of shift and caps lock
    press ({os::keyA, kKeyB});
    input.keyState[os::keyCapsLock] = 0;
    press ({kKeyC});
    EXPECT_EQ (line->getText (), L"aABc");
}

TEST_F (LineBox, ClicksGiveAndTakeTheFocusUnlessItIsLocked)
{
    struct Case
    {
        const char* name;
        int x, y;
        bool locked, before;
        Log log;
        bool after;
    };
    // The area spans x 244 to 356 and y 184 to 216. So (245, 185) is barely inside its corner,
    // while x 242 is on the background, which starts at 240, but still left of the area.
    const Case cases[] = {
        {"inside", kX, kY, false, false, {"PRESS 4"}, true},
        // The area's node is its middle: the left half is inside too.
        {"the area's left end", 245, 185, false, false, {"PRESS 4"}, true},
        {"on the background's rim, outside the area", 242, kY, false, true, {}, false},
        {"outside", 100, 100, false, true, {}, false},
        {"locked: a click outside keeps it", 100, 100, true, true, {}, true},
        {"locked: a click inside does not give it", kX, kY, true, false, {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        restart ();
        ZC_GUI_LINEBOX* line = box ();
        // The starting focus is written directly, since a click would add a report and a locked
        // box would not take the focus from it.
        line->focused = c.before;
        line->setFocusLocked (c.locked);
        EXPECT_EQ (click (c.x, c.y), c.log);
        EXPECT_EQ (line->isFocused (), c.after);
    }

    // Before the first restore there is no input area to hit.
    restart ();
    // The background's position is already set here, so a box that tested clicks against anything
    // but the restored area could wrongly report a press.
    ZC_GUI_LINEBOX* line = box ("", false);
    EXPECT_EQ (click (kX, kY), Log {});
    EXPECT_FALSE (line->isFocused ());
}

TEST_F (LineBox, TheCaretBlinksWhileFocusedAndAKeyShowsIt)
{
    ZC_GUI_LINEBOX* line = box ();
    line->setText (L"ab");
    click (kX, kY);
    // Ties the flag to what is drawn: the caret appears as a '|' among the drawn characters
    // exactly when caretVisible is set. Texts used with it must not contain that character.
    const auto caretShown = [this, line] {
        const bool flag = line->caretVisible;
        const bool drawnCaret = drawnText ().find (L'|') != std::wstring::npos;
        EXPECT_EQ (flag, drawnCaret);
        return flag;
    };
    EXPECT_TRUE (caretShown ());
    // Frames of a quarter second: 0.5 s shown, 0.5 s hidden.
    const bool expected[] = {true, false, false, true, true, false};
    // The flag flips on the frame that completes a period. Counting from the click, that is at
    // 0.5, 1.0 and 1.5 s, the second, fourth and sixth frames.
    for (bool shown : expected)
    {
        run ({{'t', 250}});
        EXPECT_EQ (caretShown (), shown);
    }
    // Any key shows it at once, for a whole period.
    press ({os::keyRight});
    EXPECT_TRUE (caretShown ());
    run ({{'t', 250}});
    EXPECT_TRUE (caretShown ());
    run ({{'t', 250}});
    EXPECT_FALSE (caretShown ());
    // Unfocused: hidden.
    press ({os::keyRight});
    // Losing the focus is followed by one short frame before the flag is read, as the check is
    // about the state after an update.
    click (100, 100);
    run ({{'t', 10}});
    EXPECT_FALSE (caretShown ());
    // A click that focuses it shows it at once, for a whole period.
    run ({{'t', 400}});
    // The box has now been unfocused for 410 ms. If that time counted, the next 250 ms would make
    // 660, pass the half second and hide the caret, so the focusing click has to start the period
    // afresh.
    click (kX, kY);
    EXPECT_TRUE (caretShown ());
    run ({{'t', 250}});
    EXPECT_TRUE (caretShown ());
    run ({{'t', 250}});
    EXPECT_FALSE (caretShown ());

    // A described blink time.
    restart ();
    line = box (R"(CARRY_BLINK_TIME="0.25")");
    // Setting the focus directly leaves out the click that would show the caret. It is hidden
    // after the first 0.25 s, which also shows that a new box starts with its caret visible.
    line->focused = true;
    run ({{'t', 250}});
    EXPECT_FALSE (line->caretVisible);
    run ({{'t', 250}});
    EXPECT_TRUE (line->caretVisible);
}

TEST_F (LineBox, SetTextTakesOnlyATextThatFits)
{
    struct Case
    {
        const char* attributes;
        std::wstring text;
        bool taken;
    };
    // A text is taken whole or refused whole, without being cut. The pixel limit counts the
    // finished text: 30 pixels pass MAXLENPIX 30 but not 25, although typing three a under 25
    // succeeds, because typing looks at the width before the character.
    const Case cases[] = {
        {"", L"abc", true},
        {"", std::wstring (11, L'a'), true}, // 110 of 112 pixels
        {"", std::wstring (12, L'a'), false},
        {R"(MAXLEN="2")", L"abc", false},
        {R"(MAXLEN="3")", L"abc", true},
        {R"(MAXLENPIX="25")", L"abc", false},
        {R"(MAXLENPIX="30")", L"abc", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.attributes + std::string (" ") + std::to_string (c.text.size ()));
        restart ();
        ZC_GUI_LINEBOX* line = box (c.attributes);
        line->setText (L"xy");
        click (kX, kY);
        // Puts the caret at 1, between x and y, so that a kept caret can be told from one reset to
        // 0 or moved to the end at 2.
        press ({os::keyLeft});
        line->setText (c.text);
        EXPECT_EQ (line->getText (), c.taken ? c.text : L"xy");
        EXPECT_EQ (line->getCaret (), c.taken ? c.text.size () : 1u) << "after a taken text, else kept";
    }
}

TEST_F (LineBox, TypingContinuesASetText)
{
    using namespace os;
    struct Case
    {
        const char* name;
        const char* attributes;
        std::optional<std::wstring> set; // none: only what the description gave
        std::vector<int> keys;
        std::wstring text;
        unsigned caret;
    };
    // With MAXLEN 4 the first b is refused, backspace leaves Ann and the second b fits, giving
    // Annb. Under MAXLENPIX 40 the text is already 40 wide, which is not below the limit, so b is
    // refused. In the last case Anna itself is refused, the box stays empty with its caret at 0,
    // and b moves it to 1.
    const Case cases[] = {
        {"a typed character goes after it", "", L"Anna", {kKeyB}, L"Annab", 5},
        {"backspace takes its last character", "", L"Anna", {keyBackspace}, L"Ann", 3},
        {"backspaces, then typing", "", L"Anna", {keyBackspace, keyBackspace, kKeyX}, L"Anx", 3},
        {"delete at its end erases nothing", "", L"Anna", {keyDelete}, L"Anna", 4},
        {"an empty text", "", L"", {keyA}, L"a", 1},
        {"a described TEXT", R"(TEXT="ab")", std::nullopt, {kKeyC}, L"abc", 3},
        {"MAXLEN reached by the text", R"(MAXLEN="4")", L"Anna", {kKeyB, keyBackspace, kKeyB}, L"Annb", 4},
        {"MAXLENPIX reached by the text", R"(MAXLENPIX="40")", L"Anna", {kKeyB}, L"Anna", 4},
        {"the area filled by the text", "", std::wstring (11, L'a'), {kKeyB, keyBackspace}, std::wstring (10, L'a'), 10},
        {"a refused text leaves the caret", R"(MAXLEN="3")", L"Anna", {kKeyB}, L"b", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        restart ();
        ZC_GUI_LINEBOX* line = box (c.attributes);
        if (c.set)
            line->setText (*c.set);
        // Checked before the click so that the position can only come from the set or described
        // text.
        EXPECT_EQ (line->getCaret (), line->getText ().size ()) << "at the end before any key";
        // Eleven a start at x 254 and are 110 wide, so a click at 300 lands amid them. The caret
        // still stays at the end: a click gives the focus but does not place the caret.
        click (kX, kY);
        press (c.keys);
        EXPECT_EQ (line->getText (), c.text);
        EXPECT_EQ (line->getCaret (), c.caret);
    }
}

TEST_F (LineBox, ADescribedTextAndAlignmentWaitForTheFont)
{
    struct Case
    {
        const char* attributes;
        std::wstring text;
        int alignment;
        float firstX; // where the first glyph is drawn
    };
    // "ab" is 20 pixels wide; the anchor is 10 in from the area's left edge
    // (x 254), its middle (300) or, as the layout has it, 10 past its right
    // edge (366).
    const Case cases[] = {
        {R"(TEXT="ab")", L"ab", 3, kTextX},
        {R"(TEXT="ab" ALIGNMENT="CENTER")", L"ab", 4, 290},
        {R"(TEXT="ab" ALIGNMENT="RIGHT")", L"ab", 5, 346},
        {R"(TEXT="ab" ALIGNMENT="LEFT")", L"ab", 3, kTextX},
        {R"(TEXT="aaaaaaaaaaaa")", L"", 3, kTextX}, // too wide even then
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        restart ();
        ZC_GUI_LINEBOX* line = box (c.attributes, false);
        EXPECT_EQ (line->getText (), L"") << "not before the font";
        // Whether a described text fits depends on glyph widths, so it is judged here, once the
        // font is loaded. Twelve a need 120 of the 112 pixels and are dropped.
        line->restoreResources ();
        EXPECT_EQ (line->getText (), c.text);
        EXPECT_EQ (line->alignment, c.alignment);
        // No frame has run yet, so even this unfocused box would draw its caret and add a quad to
        // the count below.
        line->caretVisible = false;
        const std::vector<Drawn> quads = drawn ();
        ASSERT_EQ (quads.size (), c.text.size () + 1);
        if (!c.text.empty ())
        {
            EXPECT_FLOAT_EQ (quads[1].x, c.firstX);
            EXPECT_FLOAT_EQ (quads[1].y, kTextY);
        }
    }
}

TEST_F (LineBox, ItDrawsBackgroundTextAndCaretOnlyWhileVisible)
{
    // The first INPUT_AREA number is the left inset and the last the bottom one, giving 356 - 248
    // = 108 by 214 - 184 = 30. FONT_COLOR starts with alpha, so 255 255 0 0 becomes 0xFFFF0000.
    ZC_GUI_LINEBOX* line = box (R"(FONT_COLOR="255 255 0 0")", true, "<INPUT_AREA>8 4 4 6</INPUT_AREA>");
    // The area: 240 + 8 .. 360 - 4 wide, 180 + 4 .. 220 - 6 high; the text
    // 10 in from its left and 6 above its middle (y 199).
    EXPECT_FLOAT_EQ (line->inputArea->width, 108.0f);
    EXPECT_FLOAT_EQ (line->inputArea->height, 30.0f);
    line->setText (L"ab");
    // Quad 0 is the background, which stays white at y 180 whatever the text colour. ASSERT_EQ
    // leaves just this lambda, so after a wrong quad count the test goes on with its next step.
    const auto check = [this] (const std::wstring& chars, const std::vector<float>& xs, uint32_t colour) {
        const std::vector<Drawn> quads = drawn ();
        ASSERT_EQ (quads.size (), chars.size ());
        for (size_t i = 0; i < quads.size (); ++i)
        {
            EXPECT_EQ (quads[i].c, chars[i]) << i;
            EXPECT_FLOAT_EQ (quads[i].x, xs[i]) << i;
            EXPECT_FLOAT_EQ (quads[i].y, i == 0 ? 180.0f : 193.0f) << i;
            EXPECT_EQ (quads[i].colour, i == 0 ? 0xFFFFFFFFu : colour) << i;
        }
    };
    // The caret 2 pixels left of the character it stands before, or after the last.
    check (L"#ab|", {240, 258, 268, 276}, 0xFFFF0000u);
    click (kX, kY);
    // The caret moves before a, to 258 - 2 = 256, yet remains the last quad: drawing order does
    // not follow its place in the text.
    press ({os::keyLeft, os::keyLeft});
    line->setTextColour (ZS_COLORb (0xFF00FF00u));
    check (L"#ab|", {240, 258, 268, 256}, 0xFF00FF00u);

    line->setVisible (false);
    EXPECT_EQ (drawnText (), L"");
    line->setVisible (true);
    // With no characters the caret stands at the text's start, again 256.
    line->setText (L"");
    check (L"#|", {240, 256}, 0xFF00FF00u);
}

// Described numbers beyond a float's range read as its largest value (or
// not a number); the text is still placed by whole pixels without an
// undefined conversion.
TEST_F (LineBox, AnInputAreaOutOfRangeStillDraws)
{
    // 1e39 is beyond the largest float, about 3.4e38. Only the background is checked, since where
    // the glyphs end up is left open.
    for (const char* area : {"10 6 10 1e39", "10 6 10 -1e39", "nan nan nan nan"})
    {
        SCOPED_TRACE (area);
        ZC_GUI_LINEBOX* line = box ("", true, std::string ("<INPUT_AREA>") + area + "</INPUT_AREA>");
        line->setText (L"ab");
        EXPECT_EQ (drawnText ().substr (0, 1), L"#");
        restart ();
    }
}

TEST_F (LineBox, ItHoldsItsTexturesFromTheFirstRestore)
{
    ZC_GUI_LINEBOX* line = box ("", false);
    line->setTextColour (ZS_COLORb (0xFF0000FFu)); // before the font: kept for it
    EXPECT_EQ (refCount ("lbox.png"), 0) << "construction acquires nothing";
    EXPECT_EQ (drawnText (), L"");
    line->restoreResources ();
    EXPECT_EQ (refCount ("lbox.png"), 1);
    EXPECT_EQ (refCount (kPage), 1);
    EXPECT_EQ (refCount (kFont), 0) << "the description goes back once read";
    line->releaseResources ();
    EXPECT_EQ (refCount ("lbox.png"), 0);
    EXPECT_EQ (refCount (kPage), 0);
    line->restoreResources ();
    // A second restore in a row must not take another reference, or one release would leave the
    // textures held.
    line->restoreResources ();
    EXPECT_EQ (refCount ("lbox.png"), 1);
    EXPECT_EQ (refCount (kPage), 1);

    line->setText (L"a");
    line->setAlphaRecursive (0.5f);
    const std::vector<Drawn> quads = drawn ();
    // The background, a and the caret. An alpha of 0.5 turns the opaque 0xFF into 0x80 and leaves
    // the other channels as they were.
    ASSERT_EQ (quads.size (), 3u);
    EXPECT_EQ (quads[0].colour, 0x80FFFFFFu);
    EXPECT_EQ (quads[1].colour, 0x800000FFu);

    restart ();
    EXPECT_EQ (refCount ("lbox.png"), 0) << "deleting it gives them back";
    EXPECT_EQ (refCount (kPage), 0);
}

TEST_F (LineBox, TheReaderNeedsItsKeys)
{
    for (const char* key : {"ID", "TEXTURE", "FONT", "FONT_TEXTURE"})
    {
        SCOPED_TRACE (key);
        // Loaded again for each key because the pass before removed an attribute from the
        // document.
        ASSERT_TRUE (description.load_string (boxXml ().c_str ()));
        description.document_element ().remove_attribute (key);
        EXPECT_EQ (ZEK::createGuiObject (description.document_element ()), nullptr);
    }
    // This box is not handed to the container, so the test deletes it itself at the end. The
    // negative MAXLEN must become UINT_MAX, not a small limit or a refusal of the description.
    auto* line = build<ZC_GUI_LINEBOX> (boxXml (R"(MAXLEN="-3" MAXLENPIX="40" FONT_COLOR="1 2")"));
    EXPECT_EQ (line->type, ZEK::GUI_TYPE_LINEBOX);
    EXPECT_EQ (line->maxLength, UINT_MAX);
    EXPECT_EQ (line->maxPixelWidth, 40);
    EXPECT_EQ (line->textColour.argb, 0xFFFFFFFFu) << "too few numbers leave it white";
    EXPECT_EQ (line->onMouseMove (), nullptr);
    delete line;
}
