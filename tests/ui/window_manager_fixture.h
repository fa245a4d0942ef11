// For the window manager and its dialogs: window descriptions and lists in
// the test's resources folder, a probe window that logs what the manager asks
// of it, a factory that knows the probes and the engine's simple and edit-box
// windows, and the manager's passes driven with the live input object.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/os/keys.h"
#include "engine/ui/editbox_window.h"
#include "engine/ui/simple_window.h"
#include "engine/ui/window_manager.h"
#include "tests/media/font_fixture.h"
#include "tests/ui/window_fixture.h"

// Logs "update NAME", "down NAME", "up NAME", "move NAME", "enabled NAME",
// "draw NAME", "disabled NAME" and "button NAME ID".
class ProbeWindow : public ZCWindow
{
public:
    static inline Log* sink = nullptr;
    // Called after each entry is logged: tests act from inside the passes.
    static inline void (*hook) (ProbeWindow& window, const std::string& entry) = nullptr;

    int update () override
    {
        note ("update");
        return ZCWindow::update ();
    }
    intptr_t onKeyDown (int key) override
    {
        note ("down");
        return ZCWindow::onKeyDown (key);
    }
    ZEK::ZS_GUI_EVENT_RECORD* onKeyUp (int key) override
    {
        note ("up");
        return ZCWindow::onKeyUp (key);
    }
    ZEK::ZS_GUI_EVENT_RECORD* onMouseMove () override
    {
        note ("move");
        return ZCWindow::onMouseMove ();
    }
    void onDraw () override { note ("draw"); }
    void onInputEnabled () override { note ("enabled"); }
    void onInputDisabled () override { note ("disabled"); }
    void onButton (int id) override { note ("button", " " + std::to_string (id)); }

private:
    void note (const char* what, const std::string& more = "")
    {
        const std::string entry = std::string (what) + " " + getName () + more;
        if (sink)
            sink->push_back (entry);
        if (hook)
            hook (*this, entry);
    }
};

class ManagerFixture : public WindowFixture
{
public:
    static constexpr const char* kFont = "mgr_font.xml";

    std::unique_ptr<ZCWindowManager> manager;
    static inline ManagerFixture* current = nullptr; // for the hooks

    // A probe description: at the screen's origin, fading in and out in 0.1 s.
    static std::string probe (const std::string& name, const std::string& attributes = "",
                              const std::string& children = "")
    {
        return R"(<window _type="T_PROBE" _name=")" + name +
               R"(" _typePos="POS_IN_PIX" _position="0 0" _typeOpen="SH_FADE" _typeClose="SH_FADE" _timeShow="0.1" )" +
               attributes + ">" + children + "</window>";
    }

    // A label of the test font.
    static std::string label (int id, const std::string& text, const std::string& position = "100 100")
    {
        return "<WLABEL ID=\"" + std::to_string (id) + "\" FONT=\"mgr_font.xml\" FONT_TEXTURE=\"mgr_font.png\" TEXT=\"" +
               text + "\"><POSITION>" + position + "</POSITION></WLABEL>";
    }

    static std::string button (int id, const std::string& position, const std::string& tag = "BUTTON5")
    {
        return "<" + tag + " ID=\"" + std::to_string (id) + "\" TEXTURE=\"button.png\"><POSITION>" + position +
               "</POSITION></" + tag + ">";
    }

    // Files written before the repository is mounted: the subclasses' own
    // descriptions, then the shared probes.
    virtual std::vector<std::pair<std::string, std::string>> files () { return {}; }

    void SetUp () override
    {
        // Letters of both cases and the apostrophe, 10 pixels each.
        std::vector<fonttest::Glyph> glyphs;
        int x = 0;
        for (unsigned c : std::wstring (L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'"))
            glyphs.push_back ({c, x += 12, 0, 9, 18, 0, 0, 10});
        addText (kFont, fonttest::bmfont (glyphs));
        addPicture ("mgr_font.png", 1024, 20);
        addPicture ("field.png", 300, 40);
        for (const auto& [name, text] : files ())
            addText (name, text);
        WindowFixture::SetUp ();
        ProbeWindow::sink = &log;
        current = this;
        manager = std::make_unique<ZCWindowManager> (&factory, nullptr);
        manager->setScriptCallback (this, [] (void* self, std::string script) {
            static_cast<ManagerFixture*> (self)->onScript (script);
        });
    }

    void TearDown () override
    {
        manager.reset ();
        ProbeWindow::sink = nullptr;
        ProbeWindow::hook = nullptr;
        WindowFixture::TearDown ();
    }

    virtual void onScript (const std::string& script) { log.push_back (script); }

    // Probes, simple and edit-box windows by "_type"; loaded.
    static ZCWindow* factory (pugi::xml_document* description)
    {
        const pugi::xml_node root = description->document_element ();
        const std::string type = root.attribute ("_type").value ();
        ZCWindow* window = nullptr;
        if (type == "T_PROBE" || type == "T_BOTH")
            window = new ProbeWindow;
        else if (type == "G_WINDOW_SIMPLE")
            window = new ZCWindow_Simple;
        else if (type == "G_WINDOW_EDITBOX")
            window = new ZCWindow_Editbox;
        if (window)
            window->load (root);
        return window;
    }

    // Each description loaded, in order.
    void loadAll (const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            ASSERT_NE (manager->loadWindow (name), nullptr) << name;
    }

    // n frames of dt seconds.
    void run (int n, float dt = 0.05f)
    {
        g_frameTime = dt;
        for (int i = 0; i < n; ++i)
            manager->update ();
    }

    // The open windows' names from the top.
    std::string open () const
    {
        std::string out;
        for (const ZCWindow* window : manager->getOpenWindows ())
            out += (out.empty () ? "" : " ") + window->getName ();
        return out;
    }

    // The log's entries that begin with prefix, since the last take ().
    static Log only (const Log& from, const std::string& prefix)
    {
        Log out;
        for (const std::string& entry : from)
            if (entry.compare (0, prefix.size (), prefix) == 0)
                out.push_back (entry);
        return out;
    }

    // A key (1: the left button) down or up for one tick through the manager.
    bool press (int key = 1)
    {
        input.keyState[key] = 1;
        input.lastKey = key;
        const bool taken = manager->dispatchKeyDown (key);
        input.ageKeys ();
        return taken;
    }
    bool release (int key = 1)
    {
        input.keyState[key] = 255;
        const bool taken = manager->dispatchKeyUp (key);
        input.ageKeys ();
        return taken;
    }
    // The pointer to (x, y), two move passes (a button left behind reports
    // its leave first), then a press and a release there.
    void clickAt (int x, int y)
    {
        pointer (x, y);
        manager->dispatchMouseMove ();
        manager->dispatchMouseMove ();
        press ();
        release ();
    }
};
