// The game's window factory: each row's class, whole and case-sensitive type
// names, and the descriptions it refuses.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/ui/confirm_window.h"
#include "engine/ui/editbox_window.h"
#include "engine/ui/simple_window.h"
#include "engine/ui/window_manager.h"
#include "game/screens/pack_window.h"
#include "game/screens/trophy_windows.h"
#include "tests/screens/level_windows_fixture.h"

using namespace levelwindows;
using gameplaytest::labelText;

namespace
{
// Gives the dynamic class of the object behind the reference: a ZCWindow_Simple seen as a ZCWindow
// yields "ZCWindow_Simple", so the test can tell a derived class from its base, which a
// dynamic_cast to the base could not.
std::string className (const ZCWindow& window)
{
    int status = 0;
    // The demangled name is allocated with malloc, so the pointer's deleter has to be free and not
    // delete.
    std::unique_ptr<char, void (*) (void*)> name (abi::__cxa_demangle (typeid (window).name (), nullptr, nullptr, &status),
                                                 &std::free);
    // If demangling fails the raw name is returned, which still gives a readable mismatch in the
    // test output.
    return status == 0 && name ? std::string (name.get ()) : std::string (typeid (window).name ());
}

// A root with the attributes given (null: left out) and one label.
std::unique_ptr<ZCWindow> create (const char* type, const char* name)
{
    std::string xml = "<window";
    // A null pointer leaves the attribute out, while an empty string writes it with no value; the
    // table below tries both for the type.
    if (type)
        xml += std::string (" _type=\"") + type + "\"";
    if (name)
        xml += std::string (" _name=\"") + name + "\"";
    // Label 7 is the marker that the body was read: a window that was made but not loaded would
    // lack it.
    xml += "><GUI>" + label (7, "x") + "</GUI></window>";
    pugi::xml_document document;
    // An EXPECT, since an ASSERT returns without a value and cannot stand in a function that
    // returns one.
    EXPECT_TRUE (document.load_string (xml.c_str ()));
    // The factory's result is owned from here on, and null simply gives an empty pointer.
    return std::unique_ptr<ZCWindow> (gameCreateWindow (&document));
}
}

class WindowFactory : public LevelWindowsFixture
{
};

TEST_F (WindowFactory, EachRowMakesItsClassLoadedAndNothingElseMakesAWindow)
{
    struct Case
    {
        const char* type; // null: no "_type"
        const char* name; // null: no "_name"
        const char* made; // the class; null: no window
    };
    // For most rows type and class are the same word; G_WINDOW_EDITBOX and G_WINDOW_SIMPLE are the
    // exceptions. The refused rows after them are near misses: "KT_WINDOW_PAUSEX" has one letter
    // more than a real type, "KT_WINDOW_PAUS" one less, and "kt_window_pause" differs in case
    // only, so a prefix or case-blind comparison would fail here.
    const Case cases[] = {
        {"KT_WINDOW_TITLE_TOP", "w", "KT_WINDOW_TITLE_TOP"},
        {"KT_WINDOW_TITLE", "w", "KT_WINDOW_TITLE"},
        {"KT_WINDOW_OPTIONS", "w", "KT_WINDOW_OPTIONS"},
        {"KT_WINDOW_HELP", "w", "KT_WINDOW_HELP"},
        {"KT_WINDOW_PLAYERS", "w", "KT_WINDOW_PLAYERS"},
        {"G_WINDOW_EDITBOX", "w", "ZCWindow_Editbox"},
        {"KT_WINDOW_LEVEL", "w", "KT_WINDOW_LEVEL"},
        {"G_WINDOW_SIMPLE", "w", "ZCWindow_Simple"},
        {"KT_WINDOW_CONFIRM_EX", "w", "KT_WINDOW_CONFIRM_EX"},
        {"KT_WINDOW_GAME_MODE", "w", "KT_WINDOW_GAME_MODE"},
        {"KT_WINDOW_PAUSE", "w", "KT_WINDOW_PAUSE"},
        {"KT_WINDOW_CREDITS", "w", "KT_WINDOW_CREDITS"},
        {"KT_FINISH_PANEL", "w", "KT_FINISH_PANEL"},
        {"KT_WINDOW_LEVEL_SCORE", "w", "KT_WINDOW_LEVEL_SCORE"},
        {"KT_WINDOW_SHOP", "w", "KT_WINDOW_SHOP"},
        {"gcWindow_TrophyGet", "w", "gcWindow_TrophyGet"},
        {"KT_WINDOW_SHOP_FREEZE", "w", "KT_WINDOW_SHOP_FREEZE"},
        {"KT_WINDOW_PAUSEX", "w", nullptr},
        {"kt_window_pause", "w", nullptr},
        {"KT_WINDOW_PAUS", "w", nullptr},
        {"", "w", nullptr},
        {nullptr, "w", nullptr},
        {"KT_WINDOW_PAUSE", nullptr, nullptr},
        // The screens of later work and the registry's own types.
        {"KT_WINDOW_TITLE_TO", "w", nullptr},
        {"kt_window_shop", "w", nullptr},
        {"KT_WINDOW_TROPHY", "w", nullptr},
        {"PX_WINDOW_OFFERWALL", "w", nullptr},
        {"KT_WINDOW_PACK", "w", nullptr},
        {"G_WINDOW_CONFIRM", "w", nullptr},
    };
    for (const Case& c : cases)
    {
        // The null check is needed because a std::string cannot be built from a null pointer.
        SCOPED_TRACE (std::string (c.type ? c.type : "(no type)") + (c.name ? "" : " (no name)"));
        const std::unique_ptr<ZCWindow> made = create (c.type, c.name);
        if (!c.made)
        {
            EXPECT_EQ (made, nullptr);
            // A refused row has no object to look into, so the checks below are skipped.
            continue;
        }
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (className (*made), c.made);
        EXPECT_EQ (made->getName (), "w");
        // Finding the label shows that the factory hands out windows already loaded, not just
        // constructed.
        EXPECT_NE (element (made.get (), 7), nullptr) << "loaded from the root";
    }
    pugi::xml_document empty;
    // A document without a root and a null document are both answered with null.
    EXPECT_EQ (gameCreateWindow (&empty), nullptr);
    EXPECT_EQ (gameCreateWindow (nullptr), nullptr);
}

TEST_F (WindowFactory, TheMainManagerMakesTheGamesWindowsAndTheRegistrysConfirm)
{
    // One desk takes all the windows of this test, and the count near its end relies on that.
    Desk desk;
    EXPECT_NE (load<KT_WINDOW_PAUSE> (desk, "pause.xml", pauseXml ()), nullptr);
    EXPECT_NE (load<KT_FINISH_PANEL> (desk, "finish.xml", finishXml ()), nullptr);
    EXPECT_NE (load<KT_WINDOW_LEVEL_SCORE> (desk, "score.xml", scoreXml ()), nullptr);
    EXPECT_NE (load<ZCWindow_Confirm> (desk, "confirm.xml", confirmXml ("gameplay_restart_confirm")), nullptr);
    EXPECT_NE (load<gcWindow_Pack> (desk, "packs.xml", window ("KT_WINDOW_PACK", "packs", "")), nullptr)
        << "from the registry";
    // The game's factory alone refuses the first two of these types, as the table in the test
    // above shows, so through the manager they have to come from its registry. Each window is
    // named after its type, which is how the lookup below finds the popup.
    for (const char* type : {"PX_WINDOW_OFFERWALL", "KT_WINDOW_TROPHY", "KT_WINDOW_TROPHY_GET"})
        EXPECT_NE (load (desk, std::string (type) + ".xml", window (type, type, "")), nullptr) << type;
    EXPECT_NE (dynamic_cast<gcWindow_TrophyGet*> (desk.windows.findWindow ("KT_WINDOW_TROPHY_GET")), nullptr)
        << "the popup under both its names";
    EXPECT_EQ (load (desk, "none.xml", window ("KT_WINDOW_NONE", "none", "")), nullptr) << "no such class";
    // Four windows, the pack window and the three of the loop make 4 + 1 + 3 = 8; the unknown type
    // adds no entry.
    EXPECT_EQ (desk.windows.getWindows ().size (), 8u) << "the list goes on after a type without class";
    // The manager localised the labels: the finish panel's formats are the texts.
    EXPECT_EQ (labelText (desk.windows.findWindow ("gameplay_finish"), 5), "Level %d");
}

TEST_F (WindowFactory, AGridThatNamesNoLayoutLeavesItsWindowWithoutTheGrid)
{
    // Descriptions as a fuzzer gave them: a grid element without a layout
    // file, made as the main window manager makes windows.
    const struct
    {
        // The types include both a grid element without a file attribute and ones where it is
        // empty.
        const char* type;
        const char* grid;
    } cases[] = {
        {"KT_WINDOW_LEVEL", "<gPagesScore/>"},
        {"KT_WINDOW_LEVEL", "<gPagesScore file=\"\"/>"},
        {"KT_WINDOW_OPTIONS", "<gPages file=\"\"/>"},
        {"KT_WINDOW_TROPHY", "<gPages file=\"\"/>"},
    };
    for (const auto& c : cases)
    {
        // The grid stands before the GUI block, so label 7 is found only if reading goes on after
        // the grid fails.
        const std::string xml = std::string ("<window _type=\"") + c.type + "\" _name=\"w\">" + c.grid + "<GUI>" +
                                label (7, "x") + "</GUI></window>";
        SCOPED_TRACE (xml);
        pugi::xml_document document;
        ASSERT_TRUE (document.load_string (xml.c_str ()));
        // The registry is asked first and the game's factory only if it has no such class.
        // KT_WINDOW_TROPHY depends on the first, as the game's factory returns null for it.
        ZCWindow* made = ZCWindowManager::createRegisteredWindow (&document);
        if (!made)
            made = gameCreateWindow (&document);
        // Takes ownership whichever of the two made the window.
        const std::unique_ptr<ZCWindow> window (made);
        ASSERT_NE (window, nullptr);
        EXPECT_NE (element (window.get (), 7), nullptr) << "the rest of the description is read";
    }
}
