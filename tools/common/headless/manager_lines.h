// The script lines of a window manager (show, hide, enqueue, hideall,
// confirm, confirm-result, editbox, open, element NAME [ID]) and the
// printing the verbs that drive a manager share.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "engine/ui/gui_object.h"
#include "tools/common/headless/script.h"

class ZCWindowManager;

class ManagerLines : public ScriptTarget
{
public:
    // manager is not owned.
    explicit ManagerLines (ZCWindowManager& manager) : manager (manager) {}
    ZCWindowManager& manager;
    ZEK::ZC_GUI_CONTAINER none; // the setters' lines have no window of their own here

    ZEK::ZC_GUI_CONTAINER& container () override { return none; }
    void update () override;
    void draw () override;
    void drawCounted () override;
    void keyDown (int key) override;
    void keyUp (int key) override;
    void mouseMove () override;
    bool ownLine (const ScriptLine& line, bool& ok, std::string& error) override;

private:
    // What an edit box's validator refuses, and the name its answer prints.
    struct EditboxRun
    {
        std::string name;
        std::vector<std::wstring> rejected;
    };
    std::list<std::string> names; // the contexts of the answer callbacks
    std::list<EditboxRun> editboxes;

    bool showLine (const ScriptLine& line, std::string& error);
    bool hideAllLine (const ScriptLine& line, std::string& error);
    bool confirmLine (const ScriptLine& line, std::string& error);
    bool editboxLine (const ScriptLine& line, std::string& error);
    bool openLine (const ScriptLine& line, std::string& error);
    bool elementLine (const ScriptLine& line, std::string& error);
};

// Prints "loaded NAME" for each loaded window of manager, gives its
// elements the printing callbacks and prints its click sounds ("sound NAME").
void printLoadedWindows (ZCWindowManager& manager);

// Routes the engine's error texts to stderr ("tool: TEXT") while it lives;
// the run goes on.
class ToolErrorReport
{
public:
    explicit ToolErrorReport (const char* tool);
    ~ToolErrorReport ();
    ToolErrorReport (const ToolErrorReport&) = delete;
    ToolErrorReport& operator= (const ToolErrorReport&) = delete;
};
