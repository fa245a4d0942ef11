// The script lines of the game object (start, action, idle, take, press,
// level, element on a HUD window, until-open, until-closed, tree, player,
// trophies, sync, exit-now, and the main manager's lines), shared by
// the tools that drive the whole game: a frame is the game's update, the
// sound manager's, the game's drawing and the side bars; input goes to the
// game.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "tools/common/headless/manager_lines.h"
#include "tools/common/headless/script.h"

class gcGame;
class gcGameplay;
class gcHUDManager;
class ZCPages;
class ZCPagesItem;
class ZCWindow;

class ZCGameLines : public ZCManagerLines
{
public:
    // game and host are not owned; the services' window manager must exist.
    ZCGameLines (gcGame& game, ZIScriptHost& host);

    void update () override;
    void draw () override;
    void drawCounted () override { draw (); }
    void keyDown (int key) override;
    void keyUp (int key) override;
    void mouseMove () override;
    bool ownLine (const std::string& verb, std::istringstream& in, const std::string& line, bool& ok,
                  std::string& error) override;

private:
    gcGame& game;
    ZIScriptHost& host;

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
};

// The grids of a window: each ZCPages among its childObjects, in that list's
// order (the order the window added them in, until a depth sort moves them),
// then the lists a window keeps to itself (the options' faces and backs).
std::vector<ZCPages*> windowGrids (const ZCWindow& window);
// What the tree line calls a cell of that class: pack, level, score, or item
// for any other class.
const char* gridItemKind (const ZCPagesItem* item);
// tree's lines for window: its GUI's elements ("node NAME - ..."), then per
// grid and item "item NAME G.I KIND ENABLED X Y" and the item's elements.
void printWindowTree (const ZCWindow& window);
// The screen point of element id of the item (id 0: the item's centre);
// false when the grid, the item or the element is missing.
bool gridPoint (const ZCWindow& window, int grid, int index, int id, float& x, float& y);

// A window manager's script callback: "script TEXT" printed, then the text
// to the game's tutorial object (context), as the game's managers send it.
void printTutorialScript (void* tutorialObject, std::string text);
// Both managers' scripts printed on their way to the tutorial, and every
// action text printed ("action TEXT").
void watchGame (gcGame& game);
// Undoes watchGame's action observer.
void unwatchGame ();
