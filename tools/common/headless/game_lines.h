// The script lines of the game object (start, action, idle, take, press,
// level, element on a HUD window, until-open, until-closed, tree, player,
// trophies, sync, exit-now, and the main manager's lines), shared by
// the tools that drive the whole game: a frame is the game's update, the
// sound manager's, the game's drawing and the side bars; input goes to the
// game.
//
// The level's lines (board_lines.cpp):
//   cards          "card ID VALUE X Y UP FREE PLACE JOKER" per card of the
//                  level in draw order (the board's cards, then the deck
//                  area's piles bottom card first, then any other): the live
//                  id and value (-1 none), the on-screen centre a click test
//                  sees, UP and JOKER 0/1, FREE 1 when a left click at the
//                  centre now would reach the card's rule (face up, not
//                  removed, nothing over it, not blocked, allowed, not
//                  flying, the level taking input), PLACE board, slot:N
//                  (from 0), stock, chain (the chain card) or gone.
//   stock          "stock X Y LEFT PASSES": the stock's centre, its cards and
//                  the current pass (from 1); "stock none" without a level.
//   props          "props paused=P busy=B KEY=VALUE...": the pause count,
//                  cards flying, then each level property; "props none".
//   pair           one legal move by real clicks: two free matching cards
//                  (pairs; two free cards once a joker is armed), or a free
//                  card matching the chain card: "pair ID [ID]", then idle
//                  until settled; "pair none" without a move.
//   autoplay N     plays N levels by real input from the main menu or a
//                  running level (pair; else the stock while it has cards or
//                  a pass left; else a joker, else a shuffle from the HUD
//                  while the player owns one; else the stock, which ends the
//                  level). At a finish panel next when enabled, else back to
//                  the levels; then the next open level of the pack, else the
//                  next open pack (wrapping). Per level "played PACK LEVEL
//                  result=won|lost removed=R frames=F max_us=M" (M the longest
//                  frame from the deal's end to the finish panel); a level not
//                  ended in 20,000 frames prints "stuck PACK LEVEL" and fails.
//   expect open NAME...        the main manager's open list begins with the
//                              names, its top (the window drawn last) first
//   expect label NAME ID TEXT  the element's text, as written after ID
//   expect player KEY VALUE    a field of the player line or a counter
//                  A failed expectation prints "failed LINE: got ..." and
//                  fails the line (the script ends, status 1).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/data/math.h"
#include "tools/common/headless/manager_lines.h"
#include "tools/common/headless/script.h"

class gPlayer_Solitaire;
class gcCard;
class gcGame;
class gcGameplay;
class gcHUDManager;
class ZCPages;
class ZCPagesItem;
class ZCWindow;

class GameLines : public ManagerLines
{
public:
    // game and host are not owned; the services' window manager must exist.
    GameLines (gcGame& game, ScriptHost& host);

    // The most frames idle and the waits on a window run unless told.
    static constexpr int kIdleFrames = 600;

    void update () override;
    void draw () override;
    void drawCounted () override { draw (); }
    void keyDown (int key) override;
    void keyUp (int key) override;
    void mouseMove () override;
    bool ownLine (const ScriptLine& line, bool& ok, std::string& error) override;

private:
    // The microseconds of the newest frame (the host's measure of the game's
    // frame when it has one, else the whole frame), the frames run so far,
    // and the longest frame since watching began while watching.
    long long lastFrameMicros = 0;
    long long frameCount = 0;
    bool watchingFrames = false;
    long long longestFrame = 0;
    int autoplayLastLevel = -1;    // the level autoplay played last in the current pack
    bool autoplayNextPack = true;  // at the packs window autoplay goes on to the next open pack

private:
    gcGame& game;
    ScriptHost& host;

    gcGameplay* gameplay () const;
    gcHUDManager* hud () const;
    bool levelLoaded () const;
    void frame ();
    bool settled ();
    // Frames until settled: their count, -1 when most were not enough.
    int idle (int most);
    // The window of that name in the main manager, else in the HUD's; null for none.
    ZCWindow* findWindow (const std::string& name) const;
    // Open in either manager and, when rest, shown and in no transition.
    bool isOpen (const std::string& name, bool rest) const;
    // Frames until the window is open and at rest with no window of either
    // manager in a show or hide, so that input reaches it (open), or until it
    // is closed, at most most: "opened NAME", "closed NAME" or "timeout NAME".
    void untilWindow (const std::string& name, bool open, int most);
    // A click at x, y: two moves, down, up, a frame after each.
    void clickAt (int x, int y);
    void press (const std::string& name, int id);
    void press (const std::string& name, int id, int grid, int index, const std::string& item);
    void printLevel ();
    void printPlayer ();
    // "trophy NAME 0|1" per trophy of the list, in its order.
    void printTrophies ();

    // The lines' handlers, in the order ownLine's table lists them.
    bool startLine (const ScriptLine& line, std::string& error);
    bool actionLine (const ScriptLine& line, std::string& error);
    bool idleLine (const ScriptLine& line, std::string& error);
    bool takeLine (const ScriptLine& line, std::string& error);
    bool pressLine (const ScriptLine& line, std::string& error);
    bool untilLine (const ScriptLine& line, std::string& error);
    bool treeLine (const ScriptLine& line, std::string& error);
    bool playerLine (const ScriptLine& line, std::string& error);
    bool trophiesLine (const ScriptLine& line, std::string& error);
    bool syncLine (const ScriptLine& line, std::string& error);
    bool exitLine (const ScriptLine& line, std::string& error);
    bool levelLine (const ScriptLine& line, std::string& error);
    // The level's lines (board_lines.cpp).
    bool cardsLine (const ScriptLine& line, std::string& error);
    bool pairLine (const ScriptLine& line, std::string& error);
    bool autoplayLine (const ScriptLine& line, std::string& error);
    bool expectOpen (const ScriptLine& line, std::string& error);
    bool expectLabel (const ScriptLine& line, std::string& error);
    bool expectPlayer (const ScriptLine& line, std::string& error);
    // Every card of the level in draw order, with its place.
    std::vector<std::pair<gcCard*, std::string>> levelCards () const;
    // A left click at the card's centre now reaches its rule.
    bool isFree (const gcCard* card);
    void printCards ();
    void printStock ();
    void printProps ();
    // One legal move by real clicks, the cards in first and second (second
    // null for one click); false, nothing clicked, without one.
    bool pairMove (int& first, int& second);
    // Levels played as autoplay plays them; false after a stuck one.
    bool autoplay (int levels);
    // One of autoplay's moves in a level taking input; false for none.
    bool playMove ();
    // The finish panel's next (else back to the levels), then frames until
    // it has gone and what it asked for began; false when neither is there.
    // A trophy popup at rest closed by its button; false when none shows.
    bool dismissTrophy ();
    // The state a stuck autoplay stopped in, on stderr.
    void reportStuck () const;
    bool finishPanelStep ();
    // A click on the element when shown (and enabled, unless told), on the grid's item.
    bool clickElement (const std::string& name, int id, bool enabled = true);
    bool clickGridItem (const ZCWindow& window, int grid, int index);
};

// The player line's fields in its order: name, sound, music, cursor,
// tutorial, difficulty, then each counter.
std::vector<std::pair<std::string, std::string>> playerFields (const gPlayer_Solitaire& player);

// A failed expectation: "failed LINE: got GOT" printed, the line refused.
// Always false.
bool failExpectation (const ScriptLine& line, const std::string& got, std::string& error);

// The transform's position composed along its parents.
ZS_VECTOR3f worldPosition (const ZS_TRANSFORM& transform);
// The grids of a window: each ZCPages among its childObjects, in that list's
// order (the order the window added them in, until a depth sort moves them),
// then the lists a window keeps to itself (the options' faces and backs).
std::vector<ZCPages*> windowGrids (const ZCWindow& window);
// What the tree line calls a cell of that class: pack, level, score, or item
// for any other class.
const char* gridItemKind (const ZCPagesItem* item);
// tree's lines for window: its GUI's elements ("node NAME - ..."), then per
// grid and item "item NAME G.I KIND ENABLED X Y" and the item's elements
// (an options entry's: its check box, whose id is the entry's index, and
// whose enabled flag is the entry's ENABLED).
void printWindowTree (const ZCWindow& window);
// The screen point of element id of the item (id 0: the item's centre), an
// options entry's check box among them; false when the grid, the item or
// the element is missing.
bool gridPoint (const ZCWindow& window, int grid, int index, int id, float& x, float& y);

// A window manager's script callback: "script TEXT" printed, then the text
// to the game's tutorial object (context), as the game's managers send it.
void printTutorialScript (void* tutorialObject, std::string text);
// Both managers' scripts printed on their way to the tutorial, and every
// action text printed ("action TEXT").
void watchGame (gcGame& game);
// Undoes watchGame's action observer.
void unwatchGame ();
