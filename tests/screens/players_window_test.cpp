// The players window on the built data set: adding through the name dialog,
// deleting after the confirmation, selecting, and the confirmation's text.
#include <string>
#include <vector>

#include "engine/os/keys.h"
#include "engine/ui/button.h"
#include "engine/ui/editbox_window.h"
#include "engine/ui/label.h"
#include "engine/ui/line_box.h"
#include "engine/ui/list_box.h"
#include "game/app/tutorial.h"
#include "game/screens/confirm_ex_window.h"
#include "game/screens/players_window.h"
#include "tests/app/game_fixture.h"

namespace
{
using Names = std::vector<std::wstring>;

bool isEnabled (const ZEK::ZC_GUI_BUTTON5* button)
{
    return button->getState () != ZEK::ZC_GUI_BUTTON5::STATE_DISABLED;
}
}

class PlayersWindow : public GameFixture
{
protected:
    // The game started with these players besides the default "player",
    // who stays current; the players window shown and at rest.
    KT_WINDOW_PLAYERS* open (const Names& others = {})
    {
        if (!startGame ())
            return nullptr;
        for (const std::wstring& name : others)
            EXPECT_NE (game ()->createPlayer (name), nullptr);
        auto* window = dynamic_cast<KT_WINDOW_PLAYERS*> (windows ()->show ("player_list", false));
        frames (30);
        return window;
    }

    // The services again, without the profiles of the case before.
    bool restart ()
    {
        if (const char* appData = ZCFileSystem::instance ()->getAppDataDir ())
            std::filesystem::remove_all (appData);
        return startServices ();
    }

    static ZCWindowManager* windows () { return gcServices::getWindowManager (); }
    static bool isOpen (const char* name) { return windows ()->findOpenWindow (name) != nullptr; }

    static Names rows (const KT_WINDOW_PLAYERS* window) { return window->list->items; }
    static std::wstring selectedRow (const KT_WINDOW_PLAYERS* window)
    {
        return window->list->getItem (window->list->getSelected ());
    }

    // Keys into the focused line box of the open windows.
    void type (const std::wstring& text)
    {
        for (const wchar_t c : text)
        {
            input.keyState[os::keyA] = 1;
            input.lastKey = os::keyA;
            input.text[0] = c;
            input.text[1] = 0;
            windows ()->dispatchKeyDown (os::keyA);
            input.ageKeys ();
            input.keyState[os::keyA] = 255;
            windows ()->dispatchKeyUp (os::keyA);
            input.ageKeys ();
        }
    }

    // Button 6 pressed; the confirmation it opened, at rest.
    KT_WINDOW_CONFIRM_EX* askDelete (KT_WINDOW_PLAYERS* window)
    {
        window->onButton (6);
        frames (30);
        return dynamic_cast<KT_WINDOW_CONFIRM_EX*> (windows ()->findOpenWindow ("player_confirm_delete"));
    }

    // The names in the saved profiles, and the saved current one ("-": none).
    static std::pair<Names, std::string> saved ()
    {
        ZCPlayerList list;
        EXPECT_TRUE (list.load (gcServices::getUserDataFolder (), ""));
        return {list.getNames (), list.current ? list.current->getNameUtf8 () : "-"};
    }
};

TEST_F (PlayersWindow, ANewPlayerIsListedSelectedAndSavedNotMadeCurrent)
{
    KT_WINDOW_PLAYERS* window = open ({L"ann"});
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (rows (window), (Names {L"player", L"ann"}));
    EXPECT_EQ (selectedRow (window), L"player") << "the current player's row";

    window->onButton (5);
    frames (30);
    auto* dialog = dynamic_cast<ZCWindow_Editbox*> (windows ()->findOpenWindow ("player_enter_name"));
    ASSERT_NE (dialog, nullptr);
    // The sixteenth character is refused; a taken name keeps OK off.
    type (L"abcdefghijklmnop");
    EXPECT_EQ (dialog->getText (), L"abcdefghijklmno");
    dialog->lineBox->setText (L"an");
    type (L"n");
    EXPECT_FALSE (isEnabled (dialog->okButton)) << "taken";
    dialog->lineBox->setText (L"bo");
    type (L"b");
    ASSERT_TRUE (isEnabled (dialog->okButton));
    dialog->onButton (3);
    frames (30);
    EXPECT_FALSE (isOpen ("player_enter_name"));
    EXPECT_EQ (rows (window), (Names {L"player", L"ann", L"bob"}));
    EXPECT_EQ (selectedRow (window), L"bob");
    EXPECT_TRUE (isEnabled (window->deleteButton));
    EXPECT_EQ (currentName (), "player");
    EXPECT_EQ (saved (), (std::pair<Names, std::string> {{L"player", L"ann", L"bob"}, "player"}));

    // Cancel adds nothing.
    window->onButton (5);
    frames (30);
    dialog->lineBox->setText (L"cid");
    dialog->onButton (4);
    frames (30);
    EXPECT_EQ (players ()->getCount (), 3);
}

// The limits count characters, not the bytes of their UTF-8: fifteen
// letters of two bytes each fit, and a name differs only by its letters.
TEST_F (PlayersWindow, TheNameLimitsCountCharacters)
{
    KT_WINDOW_PLAYERS* window = open ({L"J\u00e9r\u00f4me"});
    ASSERT_NE (window, nullptr);
    window->onButton (5);
    frames (30);
    auto* dialog = dynamic_cast<ZCWindow_Editbox*> (windows ()->findOpenWindow ("player_enter_name"));
    ASSERT_NE (dialog, nullptr);
    type (std::wstring (16, L'\u00e9'));
    EXPECT_EQ (dialog->getText (), std::wstring (15, L'\u00e9'));
    dialog->lineBox->setText (L"J\u00e9r\u00f4m");
    type (L"e");
    EXPECT_FALSE (isEnabled (dialog->okButton)) << "taken";
    dialog->lineBox->setText (L"Jer\u00f4m");
    type (L"e");
    EXPECT_TRUE (isEnabled (dialog->okButton)) << "another name";
}

TEST_F (PlayersWindow, AddIsOffOnceTheListIsFull)
{
    // The list box holds five rows.
    for (const int count : {4, 5})
    {
        SCOPED_TRACE (count);
        ASSERT_TRUE (restart ());
        Names others;
        for (int i = 1; i < count; ++i)
            others.push_back (L"p" + std::to_wstring (i));
        KT_WINDOW_PLAYERS* window = open (others);
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->list->getCount (), count);
        EXPECT_EQ (isEnabled (window->addButton), count < 5);
        windows ()->hide ("player_list", false);
        frames (30);
    }
}

// Deleting the current player goes through the game's selection of no
// player: its faces go back and every option listener hears of it, so that
// nothing keeps the deleted player.
TEST_F (PlayersWindow, DeletingThePlayersLeavesNoTraceOfThem)
{
    struct Case
    {
        const char* name;
        std::wstring deleted;
        std::string current;
        Names rows;
        std::wstring selected;
    };
    const Case cases[] = {
        {"the current player", L"player", "-", {L"ann", L"bob"}, L"ann"},
        {"another player", L"bob", "player", {L"player", L"ann"}, L"player"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (restart ());
        KT_WINDOW_PLAYERS* window = open ({L"ann", L"bob"});
        ASSERT_NE (window, nullptr);
        const int faces = refCount (gametest::kFaces0);
        window->list->selectByText (c.deleted);
        KT_WINDOW_CONFIRM_EX* confirm = askDelete (window);
        ASSERT_NE (confirm, nullptr);
        BusLog log;
        confirm->onButton (3);
        frames (30);
        EXPECT_FALSE (isOpen ("player_confirm_delete"));
        EXPECT_EQ (players ()->findPlayer (c.deleted), nullptr);
        EXPECT_EQ (currentName (), c.current);
        EXPECT_EQ (rows (window), c.rows);
        EXPECT_EQ (selectedRow (window), c.selected);
        EXPECT_EQ (saved ().first, c.rows);
        const bool wasCurrent = c.current == "-";
        EXPECT_EQ (log.options.size (), wasCurrent ? 6u : 0u) << "the game's selection of no player";
        EXPECT_EQ (refCount (gametest::kFaces0), faces - (wasCurrent ? 1 : 0));
        EXPECT_EQ (gcServices::getTutorialManager ()->getPlayer (), current ());

        // A tutorial trigger and a selection afterwards.
        gcServices::getTutorialManager ()->startStep (0);
        EXPECT_EQ (gcServices::getTutorialManager ()->getCurrentStep () != nullptr, !wasCurrent);
        window->list->selectByText (L"ann");
        window->onButton (8);
        frames (30);
        EXPECT_EQ (currentName (), "ann");
        EXPECT_EQ (refCount (gametest::kFaces0), faces);
    }
}

TEST_F (PlayersWindow, NoOrCancelDeletesNobody)
{
    for (const int answer : {4, 5})
    {
        SCOPED_TRACE (answer);
        ASSERT_TRUE (restart ());
        KT_WINDOW_PLAYERS* window = open ({L"ann"});
        ASSERT_NE (window, nullptr);
        KT_WINDOW_CONFIRM_EX* confirm = askDelete (window);
        ASSERT_NE (confirm, nullptr);
        confirm->onButton (answer);
        frames (30);
        EXPECT_EQ (players ()->getCount (), 2);
        EXPECT_EQ (currentName (), "player");
    }
}

// Each showing fills the question from label 2's first text; a text that is
// no format of one name is shown as it stands.
TEST_F (PlayersWindow, TheConfirmationFillsItsFirstTextEachTime)
{
    struct Case
    {
        const wchar_t* format; // null: the data set's
        const wchar_t* forAnn;
        const wchar_t* forBob;
    };
    const Case cases[] = {
        {nullptr, L"Delete the player ann?", L"Delete the player bob?"},
        {L"Gone: %d", L"Gone: %d", L"Gone: %d"},
        {L"%s or %s", L"%s or %s", L"%s or %s"},
        {L"Sure?", L"Sure?", L"Sure?"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.forAnn);
        ASSERT_TRUE (restart ());
        KT_WINDOW_PLAYERS* window = open ({L"ann", L"bob"});
        ASSERT_NE (window, nullptr);
        auto* confirm = dynamic_cast<KT_WINDOW_CONFIRM_EX*> (windows ()->findWindow ("player_confirm_delete"));
        ASSERT_NE (confirm, nullptr);
        ASSERT_NE (confirm->getTextLabel (), nullptr);
        if (c.format)
            confirm->getTextLabel ()->setText (std::wstring (c.format));
        for (const wchar_t* name : {L"ann", L"bob"})
        {
            window->list->selectByText (name);
            ASSERT_EQ (askDelete (window), confirm);
            EXPECT_EQ (confirm->getTextLabel ()->getText (), name[0] == L'a' ? c.forAnn : c.forBob);
            confirm->onButton (4);
            frames (30);
        }
    }
}

TEST_F (PlayersWindow, SelectMakesTheHighlightedPlayerCurrentAndGoesBackToTheMenu)
{
    struct Case
    {
        const wchar_t* highlighted; // null: no row selected
        std::string current;
    };
    for (const Case& c : {Case {L"ann", "ann"}, Case {L"player", "player"}, Case {nullptr, "-"}})
    {
        SCOPED_TRACE (c.current);
        ASSERT_TRUE (restart ());
        KT_WINDOW_PLAYERS* window = open ({L"ann"});
        ASSERT_NE (window, nullptr);
        if (c.highlighted)
            window->list->selectByText (c.highlighted);
        else
            window->list->selected = -1;
        window->onButton (8);
        frames (60);
        EXPECT_FALSE (isOpen ("player_list"));
        EXPECT_TRUE (isOpen ("window_background")) << "the main menu";
        EXPECT_EQ (currentName (), c.current);
        if (c.highlighted)
        {
            EXPECT_EQ (saved ().second, c.current);
        }
    }
}
