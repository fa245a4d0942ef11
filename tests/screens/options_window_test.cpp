// The options window on the built data set: every change applies at once and
// Cancel gives the opening's values back, OK saves, the trip to help and
// back, the fullscreen box on a small desktop, the radio lists, and a
// player deleted while the window was closed.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/shell/native_window.h"
#include "engine/ui/checkbox.h"
#include "engine/ui/slider.h"
#include "game/screens/options_window.h"
#include "tests/app/game_fixture.h"

namespace
{
// The whole vector is compared with the log, so a missing, repeated or swapped event fails the
// test. Here the back comes before the faces, while the edits in the first test send faces before
// back.
const std::vector<int> kSelectOrder = {EV_OPTION_SOUND_VOLUME, EV_OPTION_MUSIC_VOLUME, EV_OPTION_CARD_BACK,
                                       EV_OPTION_CARD_FACES,   EV_OPTION_FULLSCREEN,   EV_OPTION_GAME_CURSOR};

// The values the window edits.
struct Values
{
    float sound, music;
    int cursor, faces, back;
    bool fullscreen;
    // Floats compare exactly here, so the expected volumes are values such as 0.25 and 0.75 that a
    // float holds without rounding.
    bool operator== (const Values&) const = default;
};

Values valuesOf (const gPlayer_Solitaire& player)
{
    // The values must follow the declaration order of the fields: sound, music, cursor, faces,
    // back, fullscreen. Faces and back are both ints, so swapping them would still compile.
    // Fullscreen belongs to the services, not to the player.
    return {player.getSoundVolume (), player.getMusicVolume (), player.game_cursor,
            player.getProperty ("player_faces_id"), player.getProperty ("player_back_id"), gcServices::isFullscreen ()};
}

// Counts its calls.
void countCall (void* counter)
{
    ++*static_cast<int*> (counter);
}

// The desktop g_window reports, for a scope.
struct Desktop
{
    ZCNativeWindow window;
    // Initialised before the constructor's body replaces g_window, so it holds the window that was
    // there first.
    ZCNativeWindow* const saved = g_window;

    Desktop (int width, int height)
    {
        window.desktopWidth = width;
        window.desktopHeight = height;
        g_window = &window;
    }
    // Without this g_window would go on pointing at a member of a destroyed object once the scope
    // ends.
    ~Desktop () { g_window = saved; }
    Desktop (const Desktop&) = delete;
    Desktop& operator= (const Desktop&) = delete;
};
}

class OptionsWindow : public GameFixture
{
protected:
    // Null until show () has run. The helpers below use it unchecked, so a test asserts the result
    // of open () or show () first.
    KT_WINDOW_OPTIONS* window = nullptr;

    // The game started, the options shown and at rest.
    KT_WINDOW_OPTIONS* open ()
    {
        if (!startGame ())
            return nullptr;
        return show ();
    }
    KT_WINDOW_OPTIONS* show ()
    {
        // A failed show or a window of another type both end as null here, which the callers
        // assert against.
        window = dynamic_cast<KT_WINDOW_OPTIONS*> (windows ()->show ("options", false));
        frames (30);
        return window;
    }
    void press (int id)
    {
        // Calls the handler directly, without a mouse click, then runs frames so that a window
        // closing or opening has settled before the next check.
        window->onButton (id);
        frames (30);
    }

    static ZCWindowManager* windows () { return gcServices::getWindowManager (); }
    static bool isOpen (const char* name) { return windows ()->findOpenWindow (name) != nullptr; }

    template <class T>
    T* element (int id) const
    {
        // Gives null for an unknown id as well as for an element of another type.
        return dynamic_cast<T*> (window->getGui ()->findById (id));
    }
    // A slider moved to value, as its click reports it.
    void slide (int id, float value)
    {
        // The value goes in before the report because onButton is given nothing but the id.
        element<ZEK::ZC_GUI_SIMPLE_SLIDER> (id)->setValue (value);
        window->onButton (id);
    }
    void tick (int id, bool on)
    {
        element<ZEK::ZC_GUI_CHECKBOX5> (id)->setChecked (on, true);
        window->onButton (id);
    }
    // A real click on the box of a list's item.
    void clickItem (gOptionsPages& list, int index)
    {
        // The index is the item's place in the list. The cast is unchecked, so the list must hold
        // gOptionsPagesItem objects.
        auto* item = static_cast<gOptionsPagesItem*> (list.getItem (index));
        ZS_TRANSFORM world;
        // The box's transform is relative to its parents; composing it gives the screen position
        // that the click needs.
        item->checkbox->transform->compose (world);
        click (int (world.position.x), int (world.position.y));
    }
};

TEST_F (OptionsWindow, EveryChangeAppliesAtOnceAndCancelGivesAllSixBack)
{
    // The game is started apart from show () so that the odd volume is in the player before the
    // window opens and takes its values.
    ASSERT_TRUE (startGame ());
    gPlayer_Solitaire* player = current ();
    ASSERT_NE (player, nullptr);
    // A volume above the slider's range shows as its end and stays as it is.
    player->setSoundVolume (50.0f);
    ASSERT_NE (show (), nullptr);
    ASSERT_NE (window->backsPages, nullptr);
    EXPECT_EQ (element<ZEK::ZC_GUI_SIMPLE_SLIDER> (9)->getValue (), 1.0f);
    EXPECT_EQ (player->getSoundVolume (), 50.0f);
    // The sound in here is 50, not the slider's 1, so the comparison after Cancel also shows that
    // the player's own value comes back and not the clamped one.
    const Values before = valuesOf (*player);
    // A count of zero now means that a count above zero later comes from the click on the faces.
    ASSERT_EQ (refCount (gametest::kFaces1), 0);
    // Created after the window has opened, so the log holds the events of the edits alone.
    BusLog log;

    slide (9, 0.25f);
    slide (10, 0.75f);
    // Cursor and fullscreen are turned to the opposite of what they were, so each tick is a real
    // change whatever the settings start as. A cursor of 0 is ticked and becomes 1.
    tick (8, before.cursor == 0);
    tick (7, !before.fullscreen);
    clickItem (*window->facesPages, 1);
    clickItem (*window->backsPages, 3);
    // One event for each of the six edits, in the order they were made.
    EXPECT_EQ (log.options, (std::vector<int> {EV_OPTION_SOUND_VOLUME, EV_OPTION_MUSIC_VOLUME, EV_OPTION_GAME_CURSOR,
                                               EV_OPTION_FULLSCREEN, EV_OPTION_CARD_FACES, EV_OPTION_CARD_BACK}));
    EXPECT_EQ (valuesOf (*player), (Values {0.25f, 0.75f, before.cursor == 0 ? 1 : 0, 1, 3, !before.fullscreen}));
    EXPECT_GT (refCount (gametest::kFaces1), 0) << "the faces chosen are loaded at once";
    EXPECT_EQ (window->facesPages->getSelectedId (), 1);

    log.clear ();
    press (4);
    EXPECT_FALSE (isOpen ("options"));
    EXPECT_EQ (valuesOf (*player), before);
    EXPECT_EQ (log.options, kSelectOrder) << "the player selected again";
    EXPECT_EQ (refCount (gametest::kFaces1), 0) << "the faces of the opening reloaded";
    EXPECT_GT (refCount (gametest::kFaces0), 0);
}

TEST_F (OptionsWindow, OkSavesThePlayersAndTheSettings)
{
    ASSERT_NE (open (), nullptr);
    const std::string folder = gcServices::getUserDataFolder ();
    // With the old files gone, the loads below can succeed only if OK wrote new ones. Removing a
    // file that does not exist is no error.
    for (const char* file : {"players.save", "game.plist"})
        std::filesystem::remove (folder + file);
    slide (9, 0.5f);
    tick (7, true);
    press (3);
    EXPECT_FALSE (isOpen ("options"));

    // A list of its own, so the volume checked is read from the disk and not from the running
    // game's player.
    ZCPlayerList saved;
    ASSERT_TRUE (saved.load (folder, ""));
    ASSERT_NE (saved.current, nullptr);
    EXPECT_EQ (saved.current->getSoundVolume (), 0.5f);
    // Switched off in memory first, so that the true found after loading must come from the
    // settings file.
    gcServices::setFullscreen (false);
    ASSERT_TRUE (gcServices::loadSettings ("game.plist"));
    EXPECT_TRUE (gcServices::isFullscreen ());
}

TEST_F (OptionsWindow, HelpAndBackKeepsTheCallersCallbackAndTheFirstBackup)
{
    ASSERT_NE (open (), nullptr);
    const Values before = valuesOf (*current ());
    int closed = 0;
    window->addCloseCallback (&closed, &countCall);
    // Changed before the first trip: a backup taken anew on the return would hold 0.1, and Cancel
    // would then not give the opening's volume back.
    slide (9, 0.1f);

    // Each tuple is the options button that leaves, the window it leads to and that window's own
    // closing button.
    for (const auto& [button, detour, closeButton] : {std::tuple {5, "help", 2}, std::tuple {6, "credits", 1}})
    {
        SCOPED_TRACE (detour);
        press (button);
        EXPECT_FALSE (isOpen ("options"));
        ASSERT_TRUE (isOpen (detour));
        EXPECT_EQ (closed, 0) << "the trip is no close";
        windows ()->findWindow (detour)->onButton (closeButton);
        frames (30);
        EXPECT_TRUE (isOpen ("options"));
        // The pointer from the first opening is still used, so the test relies on the same window
        // object coming back after the trip.
        EXPECT_FLOAT_EQ (element<ZEK::ZC_GUI_SIMPLE_SLIDER> (9)->getValue (), 0.1f);
    }

    press (4);
    EXPECT_EQ (closed, 1);
    EXPECT_EQ (valuesOf (*current ()), before) << "the backup of the first opening";

    // Help opened later on its own closes without bringing the options up.
    windows ()->show ("help", false);
    frames (30);
    windows ()->findWindow ("help")->onButton (2);
    frames (30);
    EXPECT_FALSE (isOpen ("help"));
    EXPECT_FALSE (isOpen ("options"));
    // Still 1: the callback has not been called again by a help window opened on its own.
    EXPECT_EQ (closed, 1);
}

TEST_F (OptionsWindow, TheFullscreenBoxNeedsADesktopOf1024By768)
{
    ASSERT_TRUE (startGame ());
    const struct
    {
        // One side too small is enough to hide the box: 1024 x 600 fails by its height and 800 x
        // 768 by its width. Exactly 1024 x 768 passes, so the limit itself is included.
        int width, height;
        bool shown;
    } cases[] = {{1024, 600, false}, {800, 768, false}, {1024, 768, true}, {1920, 1080, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.width) + " x " + std::to_string (c.height));
        // Put in place before the window is shown, and given back at the end of each round, after
        // the window has closed.
        Desktop desktop (c.width, c.height);
        ASSERT_NE (show (), nullptr);
        auto* box = element<ZEK::ZC_GUI_CHECKBOX5> (7);
        EXPECT_EQ (box->visible, c.shown);
        EXPECT_EQ (box->enabled, c.shown);
        // Element 11 is shown and hidden together with the box.
        EXPECT_EQ (window->getGui ()->findById (11)->visible, c.shown);
        press (3);
    }
}

TEST_F (OptionsWindow, ARadioListSelectsOnlyInsideItself)
{
    ASSERT_TRUE (startGame ());
    pugi::xml_document layout;
    // The items carry no ids, so an item's id is its place: 0, 1 or 2.
    ASSERT_TRUE (layout.load_string ("<pages cols=\"3\" rows=\"1\"><item checkbox=\"data/share/image/gui checkbox.png\"/>"
                                     "<item checkbox=\"data/share/image/gui checkbox.png\"/>"
                                     "<item checkbox=\"data/share/image/gui checkbox.png\"/></pages>"));
    gOptionsPages list;
    list.load (layout.document_element (), nullptr);
    EXPECT_EQ (list.getSelectedId (), gOptionsPages::kNothingSelected);

    const struct
    {
        // The cases share one list, and each starts from the selection the last one left. After 1
        // is selected, -1 and 3 (the first id past the end) change nothing; after 2, neither does
        // 100500.
        int id, selected;
    } cases[] = {{1, 1}, {-1, 1}, {3, 1}, {0, 0}, {2, 2}, {100500, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        list.select (c.id);
        EXPECT_EQ (list.getSelectedId (), c.selected);
        // Checks every box, so a selection that left the previous box ticked would fail too.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (static_cast<gOptionsPagesItem*> (list.getItem (i))->checkbox->isChecked (), i == c.selected) << i;
    }
}

TEST_F (OptionsWindow, WithoutACurrentPlayerNothingIsFilledOrChanged)
{
    ASSERT_TRUE (startGame ());
    // A second player is selected so that the window has been open for somebody who is then
    // deleted.
    gPlayer_Solitaire* other = game ()->createPlayer (L"ann");
    ASSERT_NE (other, nullptr);
    game ()->selectPlayer (other);
    ASSERT_NE (show (), nullptr);
    EXPECT_EQ (window->player, other);
    press (3);

    // As the players window deletes the current player.
    game ()->selectPlayer (nullptr);
    ASSERT_TRUE (players ()->removePlayer (L"ann"));
    // Created after the player was deselected and removed, so events from those steps cannot fill
    // it.
    BusLog log;
    ASSERT_NE (show (), nullptr);
    // Both pointers were set for the deleted player at the last opening; one left over would make
    // the edits below touch freed memory.
    EXPECT_EQ (window->player, nullptr);
    EXPECT_EQ (window->backup, nullptr);
    slide (9, 0.2f);
    tick (8, false);
    clickItem (*window->facesPages, 1);
    EXPECT_EQ (window->facesPages->getSelectedId (), 1) << "the list still reacts";
    press (4);
    EXPECT_FALSE (isOpen ("options"));
    // Three edits and a Cancel without a player send no option event at all.
    EXPECT_TRUE (log.options.empty ());
}
