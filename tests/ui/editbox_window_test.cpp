/*
 * Types into an edit box window through faked key presses and checks its text, OK button, hint and
 * colour, and what the result callback hears. Two windows come from one XML template: E has a real
 * button as element 3, O a check box. Tests call reopen() first to get an empty, focused field at
 * rest, then type() and clickAt(), and read either the window's fields or the shared log.
 * Validators and length limits are set before reopen().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_box.h"
#include "tests/ui/window_manager_fixture.h"

namespace
{
// These must equal text_color and text_color_error in the XML built below, as the tests compare
// the line box's colour with them.
constexpr uint32_t kTextColor = 0xFF00FF00u, kErrorColor = 0xFFFF5050u;

// At the screen's origin: the line box at (400, 200), OK at (300, 400),
// Cancel at (500, 400), the hint (5) and a title (6). Element 3 is given
// by threeTag.
std::string editBox (const std::string& name, const std::string& threeTag)
{
    // Only the window's name and the tag of element 3 vary. The hint starts hidden, so a visible
    // hint means that the window turned it on.
    return R"(<window _type="G_WINDOW_EDITBOX" _name=")" + name +
           R"(" _typePos="POS_IN_PIX" _position="0 0" _typeOpen="SH_FADE" _typeClose="SH_FADE" _timeShow="0.1" _modal="1"><GUI>)"
           R"(<LINEBOX ID="2" TEXTURE="field.png" FONT="mgr_font.xml" FONT_TEXTURE="mgr_font.png"><POSITION>400 200</POSITION></LINEBOX>)" +
           ManagerFixture::button (3, "300 400", threeTag) + ManagerFixture::button (4, "500 400") +
           R"(<WLABEL ID="5" FONT="mgr_font.xml" FONT_TEXTURE="mgr_font.png" TEXT="name_taken" VISIBLE="0"/>)" +
           ManagerFixture::label (6, "enter_name") + R"(</GUI><settings text_color="FF00FF00" text_color_error="FFFF5050"/></window>)";
}
}

class EditBox : public ManagerFixture
{
public:
    ZCWindow_Editbox* box = nullptr;

    std::vector<std::pair<std::string, std::string>> files () override
    {
        return {{"mgr_editbox.xml", editBox ("E", "BUTTON5")}, {"mgr_editbox_odd.xml", editBox ("O", "CHECKBOX")}};
    }

    void SetUp () override
    {
        ManagerFixture::SetUp ();
        loadAll ({"mgr_editbox.xml", "mgr_editbox_odd.xml"});
        box = dynamic_cast<ZCWindow_Editbox*> (manager->findWindow ("E"));
        ASSERT_NE (box, nullptr);
        // Besides the answer, the entry records whether E was already hiding when the callback
        // ran: typing ann and clicking OK gives "ok ann at rest". The window is looked up through
        // current because the lambda cannot capture.
        box->setResultCallback (this, [] (void*, bool ok, std::wstring text) {
            ProbeWindow::sink->push_back (std::string (ok ? "ok " : "cancel ") + pugi::as_utf8 (text) +
                                          (current->manager->findWindow ("E")->inTransition ? " hiding" : " at rest"));
        });
    }

    // Shown afresh and at rest, its line box focused.
    void reopen (const std::string& name = "E")
    {
        // Hiding first makes the show that follows a fresh one even if the window was still open.
        // The log is emptied last, so a test sees only its own entries.
        manager->hide (name, true);
        run (2);
        ASSERT_NE (manager->show (name, true), nullptr);
        run (2);
        take ();
    }

    // One key press typing c (0: a key that types nothing), then its release.
    void type (wchar_t c, int key = os::keyA)
    {
        // The state is 1 for the press and 255 for the release, each set before its dispatch. With
        // c at 0 the text is an empty string, which is how backspace arrives as a key alone.
        input.keyState[key] = 1;
        input.lastKey = key;
        input.text[0] = c;
        input.text[1] = 0;
        manager->dispatchKeyDown (key);
        input.ageKeys ();
        input.keyState[key] = 255;
        manager->dispatchKeyUp (key);
        input.ageKeys ();
    }
    void type (const std::wstring& text)
    {
        for (wchar_t c : text)
            type (c);
    }
    void backspace () { type (0, os::keyBackspace); }

    // Needs a window whose okButton is set, so it works for E but not for O.
    bool okEnabled () const { return box->okButton->getState () != ZEK::ZC_GUI_BUTTON5::STATE_DISABLED; }
};

TEST_F (EditBox, OkFollowsTheValidatorAndTheHintOnlyNonEmptyRefusals)
{
    const auto refuseBob = [] (void*, std::wstring text) { return text != L"bob"; };
    struct Case
    {
        const char* name;
        bool validator;
        std::wstring typed;
        int backspaces;
        bool ok, hint;
        uint32_t colour;
    };
    // In the empty row the validator would accept the text, since it refuses only "bob"; OK is off
    // because nothing was typed, and no hint is shown. The rows share one window, so the row after
    // a refusal also proves that colour and hint are reset.
    const Case cases[] = {
        {"empty", true, L"", 0, false, false, kTextColor},
        {"valid", true, L"ann", 0, true, false, kTextColor},
        {"refused", true, L"bob", 0, false, true, kErrorColor},
        {"refused, then valid", true, L"bobb", 0, true, false, kTextColor},
        {"no validator", false, L"bob", 0, true, false, kTextColor},
        // "bo" was valid again.
        {"last character deleted", true, L"bob", 3, false, false, kTextColor},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The plus turns the lambda into a function pointer, without which the two arms of the
        // conditional have no common type. Passing null removes the validator left by an earlier
        // row.
        box->setValidator (nullptr, c.validator ? +refuseBob : nullptr);
        reopen ();
        EXPECT_EQ (box->getText (), L"") << "every showing starts empty";
        EXPECT_EQ (box->lineBox->textColour.argb, kTextColor);
        type (c.typed);
        for (int i = 0; i < c.backspaces; ++i)
            backspace ();
        // A row may not delete more than it typed: the subtraction is unsigned and would wrap, and
        // substr would then expect the whole text. For "bob" and 3 it expects an empty string.
        EXPECT_EQ (box->getText (), c.typed.substr (0, c.typed.size () - size_t (c.backspaces)));
        EXPECT_EQ (okEnabled (), c.ok);
        EXPECT_EQ (box->hint->visible, c.hint);
        EXPECT_EQ (box->lineBox->textColour.argb, c.colour);
    }
}

TEST_F (EditBox, ExcludedCharactersAreNeverInserted)
{
    // space \ * / . - + = _ ? & ^ ! @ # $ % ( ) { } [ ] | > < , ` ~ ; :
    const std::wstring excluded = L" \\*/.-+=_?&^!@#$%(){}[]|><,`~;:";
    // Guards the literal above, where the backslash is written as two characters but counts as
    // one.
    ASSERT_EQ (excluded.size (), 31u);
    EXPECT_EQ (ZCWindow_Editbox::kExcludedChars, excluded);
    reopen ();
    type (L'a');
    for (wchar_t c : excluded)
    {
        type (c);
        EXPECT_EQ (box->getText (), L"a") << "char " << int (c);
    }
    // An apostrophe, a capital and a small letter still go in, so the refusals before them did not
    // block the field.
    type (L"'Zq");
    EXPECT_EQ (box->getText (), L"a'Zq");
}

TEST_F (EditBox, TheMaximumLengthRefusesFurtherCharacters)
{
    box->setMaxLength (15);
    reopen ();
    // Sixteen characters are typed against a limit of 15, so just the last one is refused.
    type (std::wstring (16, L'a'));
    EXPECT_EQ (box->getText (), std::wstring (15, L'a'));
}

TEST_F (EditBox, OkAndCancelReportTheTextBeforeTheHide)
{
    reopen ();
    type (L"ann");
    clickAt (300, 400);
    // The callback's entry comes before the click's, and "at rest" shows that it ran before the
    // hide started.
    EXPECT_EQ (only (take (), ""), (Log {"ok ann at rest", "click.E.3"}));
    EXPECT_TRUE (box->inTransition) << "hiding";
    run (5);
    EXPECT_EQ (only (take (), "close."), Log {"close.E"});

    reopen ();
    type (L"bo");
    clickAt (500, 400);
    EXPECT_EQ (only (take (), ""), (Log {"cancel bo at rest", "click.E.4"}));
    run (5);
    EXPECT_EQ (open (), "");

    // OK disabled: a click gives nothing.
    reopen ();
    clickAt (300, 400);
    EXPECT_EQ (only (take (), ""), Log {});
    EXPECT_FALSE (box->inTransition);
}

TEST_F (EditBox, AnElementThreeOfAnotherClassStillAnswers)
{
    auto* odd = dynamic_cast<ZCWindow_Editbox*> (manager->findWindow ("O"));
    ASSERT_NE (odd, nullptr);
    EXPECT_EQ (odd->okButton, nullptr);
    ASSERT_NE (odd->hint, nullptr);
    static bool ok = false;
    static std::wstring text;
    // This validator refuses every text, yet the click on element 3 below still answers with true:
    // without an OK button to disable, a refusal does not hold the answer back.
    odd->setValidator (nullptr, [] (void*, std::wstring) { return false; });
    odd->setResultCallback (nullptr, [] (void*, bool answer, std::wstring value) {
        ok = answer;
        text = value;
    });
    for (const int id : {3, 4})
    {
        SCOPED_TRACE (id);
        // Cleared so that the second round cannot pass on the first round's text. The flag needs
        // no reset, because each round expects the opposite of the value it starts with.
        text.clear ();
        reopen ("O");
        type (L"x");
        EXPECT_FALSE (odd->hint->visible) << "no hint without an OK button";
        clickAt (id == 3 ? 300 : 500, 400);
        EXPECT_EQ (ok, id == 3);
        EXPECT_EQ (text, L"x");
        run (5);
        EXPECT_EQ (open (), "") << "closed";
    }
}
