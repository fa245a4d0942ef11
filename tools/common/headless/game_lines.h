// The script lines of the game object (start, action, idle, take, press,
// level, element on a HUD window, and the main manager's lines), shared by
// the tools that drive the whole game: a frame is the game's update, the
// sound manager's, the game's drawing and the side bars; input goes to the
// game.
#pragma once

#include <sstream>
#include <string>

#include "tools/common/headless/manager_lines.h"
#include "tools/common/headless/script.h"

class gcGame;
class gcGameplay;
class gcHUDManager;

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
    void press (const std::string& name, int id);
    void printLevel ();
};

// A window manager's script callback: "script TEXT" printed, then the text
// to the game's tutorial object (context), as the game's managers send it.
void printTutorialScript (void* tutorialObject, std::string text);
// Both managers' scripts printed on their way to the tutorial, and every
// action text printed ("action TEXT").
void watchGame (gcGame& game);
// Undoes watchGame's action observer.
void unwatchGame ();
