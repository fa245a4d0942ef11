// The script lines the scripted tools share (time, input, element lines,
// setters, draw, snapshot), run against what a tool shows (a bare GUI
// container, a window, the game) on what runs it (ScriptHost).
#pragma once

#include <fstream>
#include <functional>
#include <iosfwd>
#include <string>

#include "engine/os/events.h"
#include "tools/common/headless/script_line.h"

namespace ZEK
{
class ZC_GUI_CONTAINER;
class ZC_GUI_OBJECT;
struct ZS_GUI_EVENT_RECORD;
}

// What runs the script: input, frames and snapshots.
class ScriptHost
{
public:
    virtual ~ScriptHost () = default;
    // Input as os events, pumped at once. character: what the keyboard
    // layout gives the key without shift (0: none).
    virtual void pointerTo (int x, int y) = 0;
    virtual void keyDown (int key, bool shift = false, wchar_t character = 0) = 0;
    virtual void keyUp (int key, bool shift = false) = 0;
    // One frame of dt seconds: update, then a drawn frame (a host that runs
    // a frame loop of its own may run that instead).
    virtual void frame (float dt, const std::function<void ()>& update, const std::function<void ()>& draw) = 0;
    // Flushes the batch and answers the vertices handed to the device since
    // the last call.
    virtual int batchedVertices () = 0;
    // Whether snapshot can work at all; false prints "no snapshot".
    virtual bool hasGl () const = 0;
    // A frame with draw in it read back into path (PNG, or P6 for ".ppm").
    // False when it cannot be made or written.
    virtual bool snapshot (const std::string& path, const std::function<void ()>& draw) = 0;
    // A path from a script line made absolute, as seen from where the tool started.
    virtual std::string outsidePath (const std::string& path) const = 0;
    // The microseconds the last frame spent in the game's own frame
    // callback; -1 when the host does not tell it apart from the whole frame.
    virtual long long gameFrameMicros () const { return -1; }
};

// The os event of a key or mouse button (1, 2, 4) going down or up with the
// pointer at x, y; a key that goes down gives character without shift.
os::Event scriptKeyEvent (bool down, int key, bool shift, wchar_t character, int x, int y);

// The key press that types c: the key a layout holding c gives, shift
// held for an upper-case letter, and the character that key gives without
// shift. ASCII letters, digits, space and the unshifted punctuation are
// the US keys; any other printable character is a key of its own
// (os::keyPacket) on a layout that holds it. False for a character no
// press types (controls, dead keys' marks).
bool keyPressFor (wchar_t c, int& key, bool& shift, wchar_t& character);

// What a verb puts under the script.
class ScriptTarget
{
public:
    virtual ~ScriptTarget () = default;
    // The GUI whose elements the element and setter lines address.
    virtual ZEK::ZC_GUI_CONTAINER& container () = 0;
    // One frame's update, printing what it reports.
    virtual void update () = 0;
    // One frame's drawing.
    virtual void draw () = 0;
    // The `draw` line: drawing with the vertices of each part printed
    // (WindowToolSession::batchedVertices after each).
    virtual void drawCounted () = 0;
    // The input object's callbacks, printing what the passes report.
    virtual void keyDown (int key) = 0;
    virtual void keyUp (int key) = 0;
    virtual void mouseMove () = 0;
    // A line of the verb's own: true when the verb knows it, with ok false
    // and error set when it failed.
    virtual bool ownLine (const ScriptLine& line, bool& ok, std::string& error)
    {
        (void) line;
        (void) ok;
        (void) error;
        return false;
    }
};

// Prints "event ID CODE" for a record; nothing for null.
void printEvent (const ZEK::ZS_GUI_EVENT_RECORD* record);
// "object DEPTH ID TYPE X Y" for every element below root, pre-order.
void printTree (const ZEK::ZC_GUI_OBJECT* root, int depth = 0);
// The element line of every element below root, pre-order.
void printElements (const ZEK::ZC_GUI_OBJECT* root);
// "level N ID..." for each of the container's draw levels.
void printLevels (const ZEK::ZC_GUI_CONTAINER& container);
// Gives every element below root the tool's four printing callbacks
// ("callback enter|leave|press|click ID"), which live as long as the process.
void givePrintingCallbacks (ZEK::ZC_GUI_OBJECT* root);

// Runs script against target on host. With routeInput the input object's
// callbacks point at target while it runs (without, they stay as they are:
// the game's own). When stopped answers true before a line, the script ends
// there. 0; 1 after the first line that cannot be carried out; or
// kScriptEndedEarly when, once stopped, a line is left that does more than
// wait (not blank, a comment, frames or quit). stderr names the line.
inline constexpr int kScriptEndedEarly = 2;
int runScript (const char* tool, ScriptHost& host, ScriptTarget& target, std::istream& script,
               bool routeInput = true, const std::function<bool ()>& stopped = nullptr);

// The script's stream: standard input for "-", else file opened on path.
// False, the reason on stderr, when the file cannot be read.
bool openScript (const char* tool, const std::string& path, std::ifstream& file, std::istream*& script);
