/*
 * Drives the game from script lines and prints the outcome to standard output. ownLine looks a
 * line's verb up in a table and calls its handler, which acts on the game, prints live objects or
 * runs frames. Frames go through frame (), which hands update and draw to the host as callbacks. A
 * press becomes pointer and button events sent to the host at a point taken from the element's
 * world transform, so it travels the way a player's click does. The waits stop after a limited
 * number of frames and print a timeout line.
 */
#include "tools/common/headless/game_lines.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/math.h"
#include "engine/media/quad.h"
#include "engine/media/sound_manager.h"
#include "engine/os/keys.h"
#include "engine/services/trophies.h"
#include "engine/ui/button.h"
#include "engine/ui/checkbox.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/page_number.h"
#include "engine/ui/pages.h"
#include "engine/ui/slider.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/gameplay.h"
#include "game/app/services.h"
#include "game/app/tutorial.h"
#include "game/app/tutorial_object.h"
#include "game/cards/board.h"
#include "game/cards/card.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/player_solitaire.h"
#include "game/hud/hud_manager.h"
#include "game/screens/level_pages.h"
#include "game/screens/level_window.h"
#include "game/screens/options_window.h"
#include "game/screens/pack_window.h"
#include "game/screens/title_window.h"

namespace
{
// The step handed to the host with each frame. It is fixed, so it does not follow the time a frame
// really took.
constexpr float kFrameTime = 1.0f / 60.0f;

void printAction (void*, const char* action)
{
    std::printf ("action %s\n", action);
}

// A null manager counts as being at rest, so the result of hud () can be passed in unchecked. Only
// open windows are looked at.
bool inTransition (const ZCWindowManager* manager)
{
    if (!manager)
        return false;
    for (const ZCWindow* window : manager->getOpenWindows ())
        if (window->inTransition)
            return true;
    return false;
}

// "G.I": a grid's and an item's index, both 0 or more.
bool itemAddress (const std::string& word, int& grid, int& index)
{
    // Splits at the first dot: "1.12" gives grid 1 and index 12. The last test lets only digits
    // and dots through, so a sign or a blank is turned down whatever wholeNumber accepts. The
    // outputs may already be written when the answer is false.
    const size_t dot = word.find ('.');
    return dot != std::string::npos && wholeNumber (word.substr (0, dot), grid) &&
           wholeNumber (word.substr (dot + 1), index) && grid >= 0 && index >= 0 &&
           word.find_first_not_of ("0123456789.") == std::string::npos;
}

// The cell's centre: its GUI root's world position, where its click test is centred.
ZS_VECTOR3f itemCentre (const ZCPagesItem& item)
{
    // Falls back to the cell's own transform when any link up to the GUI root's transform is
    // missing.
    return item.gui && item.gui->root && item.gui->root->transform ? worldPosition (*item.gui->root->transform)
                                                                    : worldPosition (item.transform);
}

// A template, so that each row of kItemKinds can hold a plain function pointer to its own cast
// test.
template <class T> bool isA (const ZCPagesItem* item)
{
    return dynamic_cast<const T*> (item) != nullptr;
}

// The cell classes by kind, tried in order: a class derived from another
// row's class comes before it.
const struct
{
    const char* kind;
    bool (*is) (const ZCPagesItem*);
} kItemKinds[] = {
    {"pack", &isA<gcPagesItem_Pack>},
    {"level", &isA<gLevel_Item>},
    {"score", &isA<gLevel_Score_Item>},
};

// The description's tag of an element's class.
const char* elementTag (const ZEK::ZC_GUI_OBJECT* element)
{
    static const struct
    {
        int type;
        const char* tag;
    } kTags[] = {
        {ZEK::GUI_TYPE_BUTTON5, "BUTTON5"},   {ZEK::GUI_TYPE_CHECKBOX, "CHECKBOX"},
        {ZEK::GUI_TYPE_LINEBOX, "LINEBOX"},   {ZEK::GUI_TYPE_PROGRESS_BAR, "PROGRESS_BAR"},
        {ZEK::GUI_TYPE_PANEL, "PANEL"},       {ZEK::GUI_TYPE_IMAGE, "IMAGE"},
        {ZEK::GUI_TYPE_SLIDER13, "SLIDER13"}, {ZEK::GUI_TYPE_WLABEL, "WLABEL"},
        {ZEK::GUI_TYPE_LISTBOX, "LISTBOX"},   {ZEK::GUI_TYPE_PANEL9, "PANEL9"},
        {ZEK::GUI_TYPE_CHECKBOX_IOS, "CHECKBOX_IOS"},
    };
    // The type code decides first; the casts below are reached only for a code that has no row
    // here.
    for (const auto& row : kTags)
        if (row.type == element->type)
            return row.tag;
    // The classes that keep the plain object's type code.
    if (dynamic_cast<const ZCGUI_PageNumber*> (element))
        return "PAGE_NUMBER";
    if (dynamic_cast<const ZEK::ZC_GUI_SIMPLE_SLIDER*> (element))
        return "SIMPLESLIDER";
    // Also the answer for a class whose code has no row and that neither cast above fits.
    return "OBJECT";
}

// The element's point on the screen: a simple slider's thumb centre once it
// has one (where a drag starts), else the element's own position.
ZS_VECTOR3f elementPoint (const ZEK::ZC_GUI_OBJECT& element)
{
    // An element without a transform gets a default-built vector instead of being left out, so its
    // line is still printed.
    ZS_VECTOR3f at = element.transform ? worldPosition (*element.transform) : ZS_VECTOR3f ();
    if (const auto* slider = dynamic_cast<const ZEK::ZC_GUI_SIMPLE_SLIDER*> (&element); slider && slider->thumb)
    {
        at.x = slider->getThumbWorldX ();
        at.y = worldPosition (*slider->thumb->transform).y;
    }
    return at;
}

// "node NAME ITEM ID TAG X Y VISIBLE STATE [TEXT]" for the element, then for
// every element below it, pre-order; VISIBLE 1 when the element draws (its
// flag, and its SHOW_WHEN fits its enabled state).
void printNode (const std::string& name, const std::string& item, const ZEK::ZC_GUI_OBJECT* element)
{
    const ZS_VECTOR3f at = elementPoint (*element);
    char number[32];
    std::string state = "-";
    // The first class that fits decides, and an element of none of them keeps "-". In the slider
    // branches the comma operator first fills number and then yields it, so a value of 0.5 prints
    // as "0.500".
    if (const auto* button = dynamic_cast<const ZEK::ZC_GUI_BUTTON5*> (element))
        state = std::to_string (button->getState ());
    else if (const auto* box = dynamic_cast<const ZEK::ZC_GUI_CHECKBOX_INTERFACE*> (element))
        state = box->isChecked () ? "1" : "0";
    else if (const auto* simple = dynamic_cast<const ZEK::ZC_GUI_SIMPLE_SLIDER*> (element))
        state = (std::snprintf (number, sizeof number, "%.3f", double (simple->getValue ())), number);
    else if (const auto* slider = dynamic_cast<const ZEK::ZC_BASESLIDER*> (element))
        state = (std::snprintf (number, sizeof number, "%.3f", double (slider->getValue ())), number);
    std::string text;
    // The text brings its own leading blank, so a line without one ends cleanly after STATE. A
    // label prints its quotes even when empty; an image's texture name is bare, and left out when
    // null or empty.
    if (const auto* label = dynamic_cast<const ZEK::ZC_GUI_WLABEL*> (element))
        text = " \"" + pugi::as_utf8 (label->getText ()) + "\"";
    else if (const auto* image = dynamic_cast<const ZEK::ZC_GUI_IMAGE*> (element))
        if (const char* texture = image->getTextureName (); texture && *texture)
            text = std::string (" ") + texture;
    // Asks the element itself; the flags of the parents passed on the way down are not combined in
    // here.
    const bool drawn = element->visible && element->drawsInState ();
    // "%.0f" rounds while press cuts with a cast, so the two can differ by one: 10.6 is printed as
    // 11 and clicked at 10.
    std::printf ("node %s %s %d %s %.0f %.0f %d %s%s\n", name.c_str (), item.c_str (), element->getId (),
                 elementTag (element), double (at.x), double (at.y), drawn ? 1 : 0, state.c_str (),
                 text.c_str ());
    for (const ZEK::ZC_GUI_OBJECT* child : element->children)
        printNode (name, item, child);
}

// The node lines of every element below root, pre-order.
void printNodes (const std::string& name, const std::string& item, const ZEK::ZC_GUI_OBJECT* root)
{
    // The root itself gets no line. It must not be null, which the callers test first.
    for (const ZEK::ZC_GUI_OBJECT* element : root->children)
        printNode (name, item, element);
}

// A cell's top-level elements: its GUI root's children; for an options
// entry, which keeps its check box under the cell's transform outside any
// GUI, that box.
std::vector<ZEK::ZC_GUI_OBJECT*> cellElements (const ZCPagesItem& item)
{
    // A missing box gives an empty list, not a list holding null, so callers can use each entry
    // from here unchecked. The vector is a copy, but its pointers are the live elements.
    if (const auto* entry = dynamic_cast<const gOptionsPagesItem*> (&item))
        return entry->checkbox ? std::vector<ZEK::ZC_GUI_OBJECT*> {entry->checkbox}
                               : std::vector<ZEK::ZC_GUI_OBJECT*> {};
    return item.gui && item.gui->root ? item.gui->root->children : std::vector<ZEK::ZC_GUI_OBJECT*> {};
}

// The cell's element of that id, pre-order as a GUI's search; null for none.
const ZEK::ZC_GUI_OBJECT* cellElement (const ZCPagesItem& item, int id)
{
    // Each top-level element is compared before its own subtree is searched, and the whole subtree
    // before the next sibling. With a repeated id the first in that order wins.
    for (ZEK::ZC_GUI_OBJECT* element : cellElements (item))
        if (element->getId () == id)
            return element;
        else if (const ZEK::ZC_GUI_OBJECT* below = element->findById (id))
            return below;
    return nullptr;
}

// Whether the cell takes input: its GUI root's flag; an options entry's
// click reaches its check box alone, so the box's.
bool cellEnabled (const ZCPagesItem& item)
{
    // An entry without a box counts as disabled, just as a cell without a GUI root does below.
    if (const auto* entry = dynamic_cast<const gOptionsPagesItem*> (&item))
        return entry->checkbox && entry->checkbox->enabled;
    return item.gui && item.gui->root && item.gui->root->enabled;
}

// The tutorial's current step draws its overlay (its pointer, text and skip
// control) outside every window; tree and press reach it by this name.
constexpr const char* kTutorialName = "tutorial";
// press's name for a card of the level (the id its live id).
constexpr const char* kCardName = "card";

ZEK::ZC_GUI_CONTAINER* tutorialOverlay ()
{
    // Hands out a container only when its root exists, so callers may use the root without a test.
    // The pointer leads into the current step: ask again after running frames instead of keeping
    // it.
    ZCTutorialManager* tutorial = gcServices::getTutorialManager ();
    ZCTutorialStep* step = tutorial ? tutorial->getCurrentStep () : nullptr;
    return step && step->gui.root ? &step->gui : nullptr;
}

}

ZS_VECTOR3f worldPosition (const ZS_TRANSFORM& transform)
{
    // compose gets this default-built local, and the position is copied out of its result before
    // the local goes away.
    ZS_TRANSFORM world;
    return transform.compose (world).position;
}

// The order built here is the G of an item address. Printing and pressing both count grids through
// this function, so a change of order changes what existing scripts point at. Null lists are
// skipped: with no grid among the child objects, faces is 0 and backs is 1, but without a faces
// list backs becomes 0.
std::vector<ZCPages*> windowGrids (const ZCWindow& window)
{
    std::vector<ZCPages*> grids;
    for (size_t i = 0; i < window.childObjects.size (); ++i)
        if (auto* grid = dynamic_cast<ZCPages*> (window.childObjects.at (i)))
            grids.push_back (grid);
    // The options window keeps its two lists, faces then backs, to itself.
    if (const auto* options = dynamic_cast<const KT_WINDOW_OPTIONS*> (&window))
        for (ZCPages* list : {static_cast<ZCPages*> (options->facesPages.get ()),
                              static_cast<ZCPages*> (options->backsPages.get ())})
            if (list)
                grids.push_back (list);
    return grids;
}

const char* gridItemKind (const ZCPagesItem* item)
{
    for (const auto& row : kItemKinds)
        if (row.is (item))
            return row.kind;
    return "item";
}

// The window's own elements come first, with "-" as their item. After that each cell's item line
// is followed directly by that cell's nodes, which repeat its address so that a reader can tie
// them together.
void printWindowTree (const ZCWindow& window)
{
    const std::string& name = window.getName ();
    if (window.getGui () && window.getGui ()->root)
        printNodes (name, "-", window.getGui ()->root);
    // The title bar draws its greeting itself, outside its GUI.
    if (const auto* bar = dynamic_cast<const KT_WINDOW_TITLE_TOP*> (&window))
        std::printf ("greeting %s \"%s\"\n", name.c_str (), pugi::as_utf8 (bar->greetingText ()).c_str ());
    const std::vector<ZCPages*> grids = windowGrids (window);
    for (size_t g = 0; g < grids.size (); ++g)
    {
        const std::deque<ZCPagesItem*>& items = grids[g]->getItems ();
        for (size_t i = 0; i < items.size (); ++i)
        {
            const ZCPagesItem* item = items[i];
            // Cell 3 of grid 0 becomes "0.3", the form that press reads back through itemAddress.
            const std::string address = std::to_string (g) + "." + std::to_string (i);
            const ZS_VECTOR3f at = itemCentre (*item);
            std::printf ("item %s %s %s %d %.0f %.0f\n", name.c_str (), address.c_str (), gridItemKind (item),
                         cellEnabled (*item) ? 1 : 0, double (at.x), double (at.y));
            for (const ZEK::ZC_GUI_OBJECT* element : cellElements (*item))
                printNode (name, address, element);
        }
    }
}

// Finds the world point of a cell, or of one element inside it. An id of 0 means the cell as a
// whole, so no element is looked up for it. On false, x and y are left as they were.
bool gridPoint (const ZCWindow& window, int grid, int index, int id, float& x, float& y)
{
    const std::vector<ZCPages*> grids = windowGrids (window);
    // The sign tests must come before the casts: -1 cast to size_t would be a huge number, not a
    // negative one.
    if (grid < 0 || size_t (grid) >= grids.size () || index < 0 || size_t (index) >= grids[grid]->getItems ().size ())
        return false;
    const ZCPagesItem* item = grids[grid]->getItems ()[size_t (index)];
    ZS_VECTOR3f at;
    if (id == 0)
        at = itemCentre (*item);
    else
    {
        const ZEK::ZC_GUI_OBJECT* element = cellElement (*item, id);
        if (!element || !element->transform)
            return false;
        at = worldPosition (*element->transform);
    }
    x = at.x;
    y = at.y;
    return true;
}

// The window manager is dereferenced here without a test, so the services must have created it
// before a GameLines is built.
GameLines::GameLines (gcGame& game, ScriptHost& host)
    : ManagerLines (*gcServices::getWindowManager ()), game (game), host (host)
{
}

// The sound manager runs after the game, so what the game changed in this frame is already in
// place for it. Without one, the step is skipped.
void GameLines::update ()
{
    game.update ();
    if (ZCSoundManager* sounds = gcServices::getSoundManager ())
        sounds->update ();
}

// The side bars come last, so they are drawn after the game's own picture.
void GameLines::draw ()
{
    game.draw ();
    gcServices::drawSideBars ();
}

void GameLines::keyDown (int key)
{
    game.onKeyDown (key);
}

void GameLines::keyUp (int key)
{
    game.onKeyUp (key);
}

void GameLines::mouseMove ()
{
    game.onMouseMove ();
}

gcGameplay* GameLines::gameplay () const
{
    return game.getGameplay ();
}

// Looked up at each call, not stored, and null while there is no gameplay; callers must allow for
// that.
gcHUDManager* GameLines::hud () const
{
    return gameplay () ? gameplay ()->getHud () : nullptr;
}

// The gameplay object alone does not mean that a level is there: its flag has to be set too.
bool GameLines::levelLoaded () const
{
    return gameplay () && gameplay ()->levelLoaded;
}

bool GameLines::ownLine (const ScriptLine& line, bool& ok, std::string& error)
{
    // A row holds the verb or verbs, the wording of what they take, the fewest and most words, and
    // the handler. Handlers index line.words up to the fewest count without a test, as pressLine
    // does with words[0] and words[1], so lowering a count here means adding a test there.
    static const ScriptVerb<GameLines> kVerbs[] = {
        {"start", "a level index and a pack name", 2, 2, &GameLines::startLine},
        {"action", "an action text", 0, kAnyWords, &GameLines::actionLine},
        {"idle", "a frame count or nothing", 0, 1, &GameLines::idleLine},
        {"take", "a count", 1, 1, &GameLines::takeLine},
        {"press", "a window name, an element id and an item G.I or nothing", 2, 3, &GameLines::pressLine},
        {"until-open until-closed", "a window name and a frame count or nothing", 1, 2, &GameLines::untilLine},
        {"tree", "a window name", 1, 1, &GameLines::treeLine},
        {"player", "no arguments", 0, 0, &GameLines::playerLine},
        {"trophies", "no arguments", 0, 0, &GameLines::trophiesLine},
        {"sync", "a text", 0, kAnyWords, &GameLines::syncLine},
        {"exit-now", "no arguments", 0, 0, &GameLines::exitLine},
        {"level", "no arguments", 0, 0, &GameLines::levelLine},
        // The level's lines (board_lines.cpp).
        {"cards stock props", "no arguments", 0, 0, &GameLines::cardsLine},
        {"pair", "no arguments", 0, 0, &GameLines::pairLine},
        {"autoplay", "a number of levels", 1, 1, &GameLines::autoplayLine},
    };
    // expect KIND ...: a kind it does not know is no line of the game's.
    static const ScriptVerb<GameLines> kExpectations[] = {
        {"open", "open and one window name or more", 1, kAnyWords, &GameLines::expectOpen},
        {"label", "label, a window name, an element id and a text", 2, kAnyWords, &GameLines::expectLabel},
        {"player", "player, a key and a value", 2, 2, &GameLines::expectPlayer},
    };
    // These tables are consulted before ManagerLines, so a verb found in both is offered to the
    // game's handler first.
    if (runVerb (*this, kVerbs, line, ok, error) ||
        (line.verb == "expect" && runVerb (*this, kExpectations, line, ok, error, 1)))
        return true;
    const std::vector<std::string>& words = line.words;
    // The main manager is asked first: a window name known to both managers is read there, and the
    // HUD serves only names that the main one lacks.
    if (line.verb == "element" && !words.empty () && !manager.findWindow (words[0]) && hud () &&
        hud ()->findWindow (words[0]))
    {
        // A HUD window: the same lines, read on the HUD manager.
        ManagerLines hudLines (*hud ());
        return hudLines.ownLine (line, ok, error);
    }
    return ManagerLines::ownLine (line, ok, error);
}

// start INDEX PACK
bool GameLines::startLine (const ScriptLine& line, std::string&)
{
    int index = 0;
    if (!wholeNumber (line.words[0], index))
        return false;
    // Prints 1 or 0 for startLevel's answer. A level that did not start is still a handled line;
    // false is kept for a bad index word.
    std::printf ("start %d\n", game.startLevel (index, line.words[1]) ? 1 : 0);
    return true;
}

// action TEXT
bool GameLines::actionLine (const ScriptLine& line, std::string&)
{
    // The verb's row accepts zero words, so an empty text has to be turned down here.
    const std::string text = line.rest ();
    if (text.empty ())
        return false;
    gcGame::doAction (text.c_str ());
    return true;
}

// idle [MOST]
bool GameLines::idleLine (const ScriptLine& line, std::string&)
{
    // A limit of 0 runs no frame: it prints "idle 0" when everything is already at rest and
    // "timeout idle" when not.
    int most = kIdleFrames;
    if (line.words.size () == 1 && (!wholeNumber (line.words[0], most) || most < 0))
        return false;
    const int frames = idle (most);
    if (frames < 0)
        std::printf ("timeout idle\n");
    else
        std::printf ("idle %d\n", frames);
    return true;
}

// take COUNT
bool GameLines::takeLine (const ScriptLine& line, std::string&)
{
    int count = 0;
    if (!wholeNumber (line.words[0], count) || count < 0)
        return false;
    int took = 0;
    // Ends early when the level goes away or the finish window opens, so the printed number can be
    // below COUNT. It counts the actions sent, not cards seen to move, and a wait that runs out
    // does not end the loop.
    for (; took < count && levelLoaded () && !manager.findOpenWindow ("gameplay_finish"); ++took)
    {
        gcGame::doAction ("level_take_from_add_deck");
        idle (kIdleFrames);
    }
    std::printf ("took %d\n", took);
    return true;
}

// press NAME ID [G.I]
bool GameLines::pressLine (const ScriptLine& line, std::string& error)
{
    const std::vector<std::string>& words = line.words;
    int id = 0, grid = 0, index = 0;
    if (!wholeNumber (words[1], id))
        return false;
    // Two words press an element of a window, the overlay or a card; a third selects a grid cell.
    // When nothing is found, press prints a "none" line and the script line still counts as
    // handled.
    if (words.size () == 2)
        press (words[0], id);
    else if (!itemAddress (words[2], grid, index))
        return line.refuse (error, "an item as G.I");
    else
        press (words[0], id, grid, index, words[2]);
    return true;
}

// until-open NAME [MOST], until-closed NAME [MOST]
bool GameLines::untilLine (const ScriptLine& line, std::string&)
{
    const std::vector<std::string>& words = line.words;
    int most = kIdleFrames;
    if (words.size () == 2 && (!wholeNumber (words[1], most) || most < 0))
        return false;
    // One table row serves both verbs, so the verb itself picks the direction of the wait.
    untilWindow (words[0], line.verb == "until-open", most);
    return true;
}

// tree NAME
bool GameLines::treeLine (const ScriptLine& line, std::string&)
{
    const std::string& name = line.words[0];
    // A window of that name in either manager wins over the tutorial overlay, which is tried only
    // when no window is found.
    if (const ZCWindow* window = findWindow (name))
        printWindowTree (*window);
    else if (const ZEK::ZC_GUI_CONTAINER* overlay = name == kTutorialName ? tutorialOverlay () : nullptr)
        printNodes (name, "-", overlay->root);
    else
        std::printf ("none %s\n", name.c_str ());
    return true;
}

bool GameLines::playerLine (const ScriptLine&, std::string&)
{
    printPlayer ();
    return true;
}

bool GameLines::trophiesLine (const ScriptLine&, std::string&)
{
    printTrophies ();
    return true;
}

// sync TEXT
bool GameLines::syncLine (const ScriptLine& line, std::string&)
{
    const std::string text = line.rest ();
    if (text.empty ())
        return false;
    std::printf ("sync %s\n", text.c_str ());
    return true;
}

// _Exit runs no exit handlers and need not flush open streams, so without the fflush before it the
// last printed lines could be lost when the output is buffered.
bool GameLines::exitLine (const ScriptLine&, std::string&)
{
    // At once: no shutdown, nothing saved.
    std::fflush (stdout);
    std::_Exit (0);
}

bool GameLines::levelLine (const ScriptLine&, std::string&)
{
    printLevel ();
    return true;
}

// The waits and clicks below all advance the game through here, which keeps the frame count and
// the timings in step with what was run.
void GameLines::frame ()
{
    const auto start = std::chrono::steady_clock::now ();
    host.frame (kFrameTime, [this] { update (); }, [this] { draw (); });
    const long long whole =
        std::chrono::duration_cast<std::chrono::microseconds> (std::chrono::steady_clock::now () - start).count ();
    // A negative value means that the host has no time of its own for the game, and the whole
    // frame's time is used instead, host work included. From here on this local hides the member
    // of the same name.
    const long long game = host.gameFrameMicros ();
    lastFrameMicros = game >= 0 ? game : whole;
    ++frameCount;
    if (watchingFrames && lastFrameMicros > longestFrame)
        longestFrame = lastFrameMicros;
}

// True when nothing is left that further frames would finish by themselves: the board's work,
// flights that can still move, window transitions in either manager, and the main manager's queue.
bool GameLines::settled ()
{
    // A board left behind (the level closed) no longer updates: its
    // flights and steps wait for the next level and keep nothing busy.
    if (gcGameplay* play = levelLoaded () ? gameplay () : nullptr)
    {
        gcBoard& board = *play->getBoard ();
        if (board.isBusy ())
            return false;
        // Flights move only while the level updates.
        if (board.running && play->getPauseCount () <= 0 && board.anyCardFlying ())
            return false;
    }
    return !inTransition (&manager) && !inTransition (hud ()) && manager.queue.empty ();
}

// Returns the number of frames run, or -1 at the limit. The test comes before the frame, so a game
// already at rest gives 0, and with a limit of 3 settled () is asked up to four times around three
// frames. The script lines turn down a negative limit, which frames would never equal.
int GameLines::idle (int most)
{
    for (int frames = 0;; ++frames)
    {
        if (settled ())
            return frames;
        if (frames == most)
            return -1;
        frame ();
    }
}

ZCWindow* GameLines::findWindow (const std::string& name) const
{
    // The cast gives both entries one type for the list. The HUD entry may be null, hence the test
    // inside the loop.
    for (ZCWindowManager* windows : {&manager, static_cast<ZCWindowManager*> (hud ())})
        if (ZCWindow* window = windows ? windows->findWindow (name) : nullptr)
            return window;
    return nullptr;
}

// With rest, the window must also be shown and out of its transition. The first manager that has
// the name open settles the answer; the other is not asked after it.
bool GameLines::isOpen (const std::string& name, bool rest) const
{
    for (ZCWindowManager* windows : {&manager, static_cast<ZCWindowManager*> (hud ())})
        if (const ZCWindow* window = windows ? windows->findOpenWindow (name) : nullptr)
            return !rest || (window->isShown () && !window->inTransition);
    return false;
}

void GameLines::untilWindow (const std::string& name, bool open, int most)
{
    for (int frames = 0;; ++frames)
    {
        // A window fading out over the one asked for (the black screen
        // after a switch) still takes the input.
        const bool atRest = isOpen (name, true) && !inTransition (&manager) && !inTransition (hud ());
        // Opening waits for both managers to be at rest, but closing is met as soon as the name is
        // in neither list of open windows, even with other transitions running. A window that was
        // never open therefore counts as closed at once, without a frame.
        if (open ? atRest : !isOpen (name, false))
        {
            std::printf ("%s %s\n", open ? "opened" : "closed", name.c_str ());
            return;
        }
        if (frames == most)
        {
            std::printf ("timeout %s\n", name.c_str ());
            return;
        }
        frame ();
    }
}

void GameLines::clickAt (int x, int y)
{
    // Twice: the first move may only bring the pointer over the window.
    for (int i = 0; i < 2; ++i)
    {
        host.pointerTo (x, y);
        frame ();
    }
    // Press and release each get a frame of their own, so the game runs once with the button down
    // before it comes up. A click costs four frames in all.
    host.keyDown (os::keyLeftButton);
    frame ();
    host.keyUp (os::keyLeftButton);
    frame ();
}

// Looks in the windows of both managers first, then among the level's cards, then in the tutorial
// overlay. The last two answer only to their reserved names, and only when no window gave an
// element.
void GameLines::press (const std::string& name, int id)
{
    ZEK::ZC_GUI_OBJECT* element = nullptr;
    for (ZCWindowManager* windows : {&manager, static_cast<ZCWindowManager*> (hud ())})
        if (ZCWindow* window = windows ? windows->findWindow (name) : nullptr)
            if ((element = window->getGui ()->findById (id)))
                break;
    if (!element && name == kCardName && gameplay ())
        // A card of the level by its live id, clicked where it lies now.
        for (gcCard* card : gameplay ()->getBoard ()->deck.cards)
            if (card->live.id == id)
            {
                // The point is taken before the click because the frames inside clickAt may move
                // the card. The line printed afterwards gives the point clicked, not where the
                // card ended up.
                const ZS_VECTOR3f at = worldPosition (*card->getTransform ());
                const int x = static_cast<int> (at.x), y = static_cast<int> (at.y);
                clickAt (x, y);
                std::printf ("press %s %d %d %d\n", name.c_str (), id, x, y);
                return;
            }
    if (!element && name == kTutorialName)
        if (ZEK::ZC_GUI_CONTAINER* overlay = tutorialOverlay ())
            element = overlay->findById (id);
    // An element without a transform has no point to click, so it is reported like one that was
    // not found.
    if (!element || !element->transform)
    {
        std::printf ("none %s %d\n", name.c_str (), id);
        return;
    }
    // Copied out first: the click may close the window, so element is not used again after
    // clickAt.
    const ZS_VECTOR3f at = worldPosition (*element->transform);
    const int x = static_cast<int> (at.x), y = static_cast<int> (at.y);
    clickAt (x, y);
    std::printf ("press %s %d %d %d\n", name.c_str (), id, x, y);
}

// The cell form searches windows only, not cards or the overlay. The item text is the address as
// the script wrote it, used just for the printed line.
void GameLines::press (const std::string& name, int id, int grid, int index, const std::string& item)
{
    const ZCWindow* window = findWindow (name);
    float fx = 0.0f, fy = 0.0f;
    if (!window || !gridPoint (*window, grid, index, id, fx, fy))
    {
        std::printf ("none %s %d %s\n", name.c_str (), id, item.c_str ());
        return;
    }
    const int x = static_cast<int> (fx), y = static_cast<int> (fy);
    clickAt (x, y);
    std::printf ("press %s %d %s %d %d\n", name.c_str (), id, item.c_str (), x, y);
}

void GameLines::printLevel ()
{
    gcPackCatalogue* catalogue = gcServices::getPackCatalogue ();
    const std::string pack = catalogue ? catalogue->getCurrentPackName () : std::string ();
    const int index = catalogue ? catalogue->getCurrentLevelIndex () : -1;
    const size_t stock = gameplay () ? gameplay ()->getBoard ()->deckArea.stock.cards.size () : 0;
    std::printf ("level %d %d %d %s %zu\n", levelLoaded () ? 1 : 0,
                 gameplay () ? gameplay ()->getPauseCount () : 0, index, pack.empty () ? "-" : pack.c_str (),
                 stock);
}

// The name must stay first, since printPlayer prints that entry without its key. The fixed fields
// come next and the counters last.
std::vector<std::pair<std::string, std::string>> playerFields (const gPlayer_Solitaire& player)
{
    char volume[2][32];
    std::snprintf (volume[0], sizeof volume[0], "%.3f", double (player.getSoundVolume ()));
    std::snprintf (volume[1], sizeof volume[1], "%.3f", double (player.getMusicVolume ()));
    std::vector<std::pair<std::string, std::string>> fields {
        {"name", player.getNameUtf8 ()},
        {"sound", volume[0]},
        {"music", volume[1]},
        {"cursor", std::to_string (int (player.game_cursor))},
        {"tutorial", std::to_string (int (player.passed_tutorial))},
        {"difficulty", std::to_string (player.getDifficulty ())},
    };
    // The counters' map keeps its keys in order.
    for (const auto& counter : player.properties.dict)
        fields.emplace_back (counter.first, std::to_string (player.getProperty (counter.first.c_str ())));
    return fields;
}

void GameLines::printPlayer ()
{
    gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
    if (!player)
    {
        std::printf ("player none\n");
        return;
    }
    const std::vector<std::pair<std::string, std::string>> fields = playerFields (*player);
    std::printf ("player %s", fields[0].second.c_str ());
    // Starts at 1 because the name has already been printed as the line's first word.
    for (size_t i = 1; i < fields.size (); ++i)
        std::printf (" %s=%s", fields[i].first.c_str (), fields[i].second.c_str ());
    std::printf ("\n");
}

// Without a trophy list nothing is printed, not even a "none" line.
void GameLines::printTrophies ()
{
    if (const ZCTrophyList* list = gcServices::getTrophyList ())
        for (const ZEK::G_TROPHY* trophy : list->trophies)
            std::printf ("trophy %s %d\n", trophy->name.c_str (), trophy->got ? 1 : 0);
}

// Takes the place of the tutorial's own callback and passes the text on, so the tutorial still
// reacts. Printing first puts the script line ahead of anything that the call prints.
void printTutorialScript (void* tutorialObject, std::string text)
{
    std::printf ("script %s\n", text.c_str ());
    gcTutorialObject::onScript (tutorialObject, text);
}

// The tutorial object is registered as the callbacks' context because printTutorialScript hands it
// on to onScript. The HUD is reached through the gameplay, so its scripts are printed only if the
// gameplay exists when this is called.
void watchGame (gcGame& game)
{
    gcTutorialObject* tutorialObject = game.getTutorialObject ();
    gcServices::getWindowManager ()->setScriptCallback (tutorialObject, &printTutorialScript);
    if (game.getGameplay ())
        game.getGameplay ()->getHud ()->setScriptCallback (tutorialObject, &printTutorialScript);
    gcGame::setActionObserver (nullptr, &printAction);
}

// Removes the action observer only; the script callbacks set by watchGame stay in place.
void unwatchGame ()
{
    gcGame::setActionObserver (nullptr, nullptr);
}
