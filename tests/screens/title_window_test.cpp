// The main menu on the built data set: each button with and without a
// current player, the name dialog's answers, the exit question, and the
// greeting bar's text and hover.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/media/font.h"
#include "engine/ui/button.h"
#include "engine/ui/confirm_window.h"
#include "engine/ui/editbox_window.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/line_box.h"
#include "engine/ui/window_manager.h"
#include "game/screens/title_window.h"
#include "tests/app/game_fixture.h"

namespace
{
namespace fs = std::filesystem;

// The screens the title leads to, as plain windows where the data set has
// none of that name yet.
const char* const kTargets[] = {"mode_select", "options", "trophy", "help", "player_list", "shop"};

enum Answer
{
    NONE,
    OK_NEW,
    CANCEL
};
}

class TitleWindow : public GameFixture
{
protected:
    // The game started, "ann" saved; current unless told otherwise. The
    // windows named in missing are not added.
    void start (bool player, const std::set<std::string>& missing = {})
    {
        gcServices::getEditionProperties ()->setBool ("default_player", false);
        saveProfiles ({L"ann"}, 0);
        ASSERT_TRUE (startGame ());
        if (!player)
            game ()->selectPlayer (nullptr);
        const fs::path folder = fs::path (ZCFileSystem::instance ()->getResourcesDir ()) / "TitleStubs";
        fs::create_directories (folder);
        std::vector<std::string> stubs;
        // A missing window of the data set goes by another name.
        for (const std::string& name : missing)
            if (ZCWindow* window = windows ()->findWindow (name))
                window->name = "missing " + name;
        for (const char* name : kTargets)
            if (!missing.count (name) && !windows ()->findWindow (name))
            {
                stubs.push_back (name);
                std::ofstream (folder / (stubs.back () + ".xml"))
                    << "<window _type=\"G_WINDOW_SIMPLE\" _name=\"" << name
                    << "\" _typeOpen=\"SH_NONE\" _typeClose=\"SH_NONE\"><GUI/></window>";
            }
        g_repository->load ("TitleStubs");
        for (const std::string& name : stubs)
            ASSERT_NE (windows ()->loadWindow ("TitleStubs " + name + ".xml"), nullptr);
        game ()->showMainMenu (false);
        frames (40);
        ASSERT_TRUE (isOpen ("title"));
    }

    static ZCWindowManager* windows () { return gcServices::getWindowManager (); }
    static bool isOpen (const std::string& name) { return windows ()->findOpenWindow (name) != nullptr; }
    static ZCWindow* title () { return windows ()->findWindow ("title"); }
    static KT_WINDOW_TITLE_TOP* top () { return dynamic_cast<KT_WINDOW_TITLE_TOP*> (windows ()->findWindow ("title_top")); }
    static ZCWindow_Editbox* nameDialog ()
    {
        return dynamic_cast<ZCWindow_Editbox*> (windows ()->findOpenWindow ("player_enter_name"));
    }

    // The text typed into the open name dialog; whether OK is on.
    static bool type (const std::wstring& text)
    {
        ZCWindow_Editbox* dialog = nameDialog ();
        dialog->lineBox->setText (text);
        dialog->onKeyUp (0);
        return dialog->okButton->getState () != ZEK::ZC_GUI_BUTTON5::STATE_DISABLED;
    }

    // The greeting's hover area, as the window measures it.
    struct Area
    {
        int left, top, right, bottom;
    };
    static Area hoverArea (const KT_WINDOW_TITLE_TOP* bar)
    {
        ZS_TRANSFORM world;
        bar->anchor->compose (world);
        const float y0 = world.position.y + bar->halfHeight * 0.7f;
        const float line = float (bar->bigFont->getLineHeight ());
        return {int (world.position.x - bar->halfWidth), int (y0 - bar->halfHeight + line),
                int (world.position.x + bar->halfWidth), int (y0 + bar->halfHeight + line)};
    }
    ZS_COLORb hoverAt (KT_WINDOW_TITLE_TOP* bar, int x, int y)
    {
        input.mousePosition = ZS_POINTi (x, y);
        bar->onMouseMove ();
        return bar->currentColor;
    }
};

// Which windows a click leaves open, with and without a player, and what the
// name dialog's answer makes of it.
TEST_F (TitleWindow, EachButtonLeadsToItsScreenAndAsksForANameWithoutAPlayer)
{
    struct Case
    {
        int button;
        bool player;
        Answer answer;
        const char* missing;   // a target left out of the data
        bool titleOpen;        // once the click and the answer are through
        const char* shown;     // the window it leads to, or null
        const char* newPlayer; // the current player afterwards
    };
    const Case cases[] = {
        {1, true, NONE, "", false, "mode_select", "ann"},
        {2, true, NONE, "", false, "options", "ann"},
        {4, true, NONE, "", false, "trophy", "ann"},
        {5, true, NONE, "", true, "help", "ann"},
        {6, true, NONE, "", false, "player_list", "ann"},
        {7, true, NONE, "", false, "shop", "ann"},
        {8, true, NONE, "", true, nullptr, "ann"},
        {2, true, NONE, "options", true, nullptr, "ann"},
        {4, true, NONE, "trophy", true, nullptr, "ann"},
        {7, true, NONE, "shop", true, nullptr, "ann"},
        {1, false, OK_NEW, "", false, "mode_select", "bob"},
        {2, false, OK_NEW, "", false, "options", "bob"},
        {7, false, OK_NEW, "", false, "shop", "bob"},
        {1, false, CANCEL, "", true, nullptr, "-"},
        {2, false, CANCEL, "", true, nullptr, "-"},
        {7, false, CANCEL, "", true, nullptr, "-"},
        {2, false, NONE, "options", true, nullptr, "-"},
        {7, false, NONE, "shop", true, nullptr, "-"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE ("button " + std::to_string (c.button) + (c.player ? ", a player" : ", none") + ", answer " +
                      std::to_string (c.answer) + ", without " + c.missing);
        if (const char* appData = ZCFileSystem::instance ()->getAppDataDir ())
            fs::remove_all (appData);
        ASSERT_TRUE (startServices ());
        std::set<std::string> missing;
        if (*c.missing)
            missing.insert (c.missing);
        start (c.player, missing);
        title ()->onButton (c.button);
        frames (40);
        if (c.answer != NONE)
        {
            ASSERT_NE (nameDialog (), nullptr);
            EXPECT_EQ (nameDialog ()->lineBox->maxLength, 15u);
            EXPECT_FALSE (type (L"ann")) << "a taken name";
            EXPECT_TRUE (type (L"bob"));
            nameDialog ()->onButton (c.answer == OK_NEW ? 3 : 4);
            frames (40);
        }
        EXPECT_EQ (nameDialog (), nullptr);
        EXPECT_EQ (isOpen ("title"), c.titleOpen);
        EXPECT_EQ (isOpen ("title_top"), c.titleOpen);
        EXPECT_EQ (isOpen ("title_logo"), c.titleOpen);
        for (const char* name : kTargets)
            EXPECT_EQ (isOpen (name), c.shown && name == std::string (c.shown)) << name;
        EXPECT_EQ (currentName (), c.newPlayer);
        EXPECT_EQ (players ()->getCount (), c.answer == OK_NEW ? 2 : 1);
        if (c.answer == OK_NEW)
        {
            // Saved: a fresh list from the file knows the new player.
            ZCPlayerList saved;
            ASSERT_TRUE (saved.load (gcServices::getUserDataFolder (), ""));
            EXPECT_NE (saved.findPlayer (L"bob"), nullptr);
        }
        // Options and the shop hand back to the main menu, once.
        if (c.shown && (c.shown == std::string ("options") || c.shown == std::string ("shop")))
        {
            windows ()->hide (c.shown, false);
            frames (40);
            EXPECT_TRUE (isOpen ("title"));
            windows ()->hide ("title", false);
            windows ()->show (c.shown, false);
            frames (10);
            windows ()->hide (c.shown, false);
            frames (40);
            EXPECT_FALSE (isOpen ("title")) << "the second closing is no longer the title's";
        }
    }
}

// The title's button 3 and the bar's: yes ends the run, no and cancel
// change nothing.
TEST_F (TitleWindow, ExitAsksAndOnlyYesStopsTheRun)
{
    start (true);
    for (const bool fromBar : {false, true})
        for (const int answer : {3, 4, 5})
        {
            SCOPED_TRACE (std::string (fromBar ? "bar" : "title") + ", answer " + std::to_string (answer));
            g_app->running = true;
            (fromBar ? static_cast<ZCWindow*> (top ()) : title ())->onButton (3);
            frames (30);
            auto* confirm = dynamic_cast<ZCWindow_Confirm*> (windows ()->findOpenWindow ("title_exit"));
            ASSERT_NE (confirm, nullptr);
            confirm->onButton (answer);
            frames (30);
            EXPECT_EQ (g_app->running, answer != 3);
            EXPECT_FALSE (isOpen ("title_exit"));
            EXPECT_TRUE (isOpen ("title"));
        }
}

TEST_F (TitleWindow, TheGreetingNamesTheCurrentPlayerOrGreetsPlainly)
{
    start (true);
    ASSERT_NE (top (), nullptr);
    EXPECT_EQ (top ()->greetingText (), L"Hello, ann!");
    gPlayer_Solitaire* cyrillic = game ()->createPlayer (L"Анна");
    ASSERT_NE (cyrillic, nullptr);
    game ()->selectPlayer (cyrillic);
    EXPECT_EQ (top ()->greetingText (), L"Hello, Анна!");
    game ()->selectPlayer (nullptr);
    EXPECT_EQ (top ()->greetingText (), L"Hello!");

    // Texts that are not the format the greeting needs are shown as they stand.
    struct Case
    {
        bool player;
        const wchar_t* format;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {true, L"Hi %d", L"Hi %d"},
        {true, L"Hi %s and %s", L"Hi %s and %s"},
        {false, L"Hi %s", L"Hi %s"},
        {false, L"100%%", L"100%"},
    };
    for (const Case& c : cases)
    {
        game ()->selectPlayer (c.player ? cyrillic : nullptr);
        top ()->greeting = c.format;
        EXPECT_EQ (top ()->greetingText (), c.shown);
    }
}

TEST_F (TitleWindow, TheGreetingHighlightsStrictlyInsideItsAreaUntilAModalDialogCoversIt)
{
    start (true);
    KT_WINDOW_TITLE_TOP* bar = top ();
    ASSERT_NE (bar, nullptr);
    ASSERT_NE (bar->bigFont, nullptr);
    ASSERT_NE (bar->medFont, nullptr);
    EXPECT_EQ (bar->textColor.argb, 0xFFFFFFFFu);
    EXPECT_EQ (bar->highlightColor.argb, 0xFFFFD040u);
    const Area a = hoverArea (bar);
    ASSERT_LT (a.left + 1, a.right - 1);
    ASSERT_LT (a.top + 1, a.bottom - 1);
    const int midX = (a.left + a.right) / 2;
    const int midY = (a.top + a.bottom) / 2;
    struct Case
    {
        int x, y;
        bool inside;
    };
    const Case cases[] = {
        {midX, midY, true},         {a.left, midY, false},       {a.left + 1, midY, true},
        {a.right, midY, false},     {a.right - 1, midY, true},   {midX, a.top, false},
        {midX, a.top + 1, true},    {midX, a.bottom, false},     {midX, a.bottom - 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ (hoverAt (bar, c.x, c.y).argb, c.inside ? 0xFFFFD040u : 0xFFFFFFFFu) << c.x << " " << c.y;

    hoverAt (bar, midX, midY);
    windows ()->showConfirm ("title_exit", nullptr, nullptr, false);
    frames (30);
    EXPECT_EQ (bar->currentColor.argb, 0xFFFFFFFFu);
}

// The hover area is measured in the medium font and tested against the big
// one's line: with either missing the greeting never lights up.
TEST_F (TitleWindow, WithOneFontOnlyTheGreetingNeverHighlights)
{
    start (true);
    KT_WINDOW_TITLE_TOP* bar = top ();
    ASSERT_NE (bar, nullptr);
    const Area a = hoverArea (bar);
    for (const bool bigMissing : {true, false})
    {
        SCOPED_TRACE (bigMissing ? "no big font" : "no medium font");
        bar->bigFontName = bigMissing ? "no_such_font" : "font_big";
        bar->medFontName = bigMissing ? "font_med" : "no_such_font";
        bar->onResourcesLoaded ();
        EXPECT_EQ (hoverAt (bar, (a.left + a.right) / 2, (a.top + a.bottom) / 2).argb, 0xFFFFFFFFu);
        bar->draw ();
    }
}
