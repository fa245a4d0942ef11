// For the window tests: a recording renderer and a repository over a few
// pictures, a live input object, and a window class whose hooks, lifecycle,
// click and click-sound callbacks all write to one log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/shell/framework_state.h"
#include "engine/shell/input.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/window.h"
#include "tests/media/sprite_fixture.h"

using Log = std::vector<std::string>;

// Every hook but onUpdate and onDraw writes its name; onButton "button ID".
class LoggingWindow : public ZCWindow
{
public:
    explicit LoggingWindow (Log& log) : log (log) {}

    void onLoad (const pugi::xml_node&) override { log.push_back ("load"); }
    void onGuiLoaded (const pugi::xml_node&) override { log.push_back ("guiLoaded"); }
    void onSettings (const pugi::xml_node& settings) override
    {
        log.push_back (std::string ("settings ") + settings.attribute ("value").value ());
    }
    void onShowBegin () override { log.push_back ("showBegin"); }
    void onShowStarted () override { log.push_back ("showStarted"); }
    void onShown () override { log.push_back ("shown"); }
    void onHideBegin () override { log.push_back ("hideBegin"); }
    void onHideStarted () override { log.push_back ("hideStarted"); }
    void onHidden () override { log.push_back ("hidden"); }
    void onInputDisabled () override { log.push_back ("inputDisabled"); }
    void onInputEnabled () override { log.push_back ("inputEnabled"); }
    void onResourcesLoaded () override { log.push_back ("resourcesLoaded"); }
    void onResourcesUnloaded () override { log.push_back ("resourcesUnloaded"); }
    void onSecond () override { log.push_back ("second"); }
    void onButton (int id) override { log.push_back ("button " + std::to_string (id)); }

    Log& log;
};

class WindowFixture : public SpriteFixture
{
protected:
    static inline Log log;
    ZCInput input;

    void SetUp () override
    {
        SpriteFixture::SetUp ();
        addPicture ("pic.png", 20, 20);
        addPicture ("button.png", 250, 40); // five columns of 50 x 40
        addPicture ("anim.png", 64, 16);    // four frames of 16 x 16
        mountMain ();
        log.clear ();
        g_frameTime = 0.0f;
        ZCWindow::setScreenSize (1024, 768);
    }

    void TearDown () override
    {
        g_frameTime = 0.0f;
        ZCWindow::setScreenSize (1024, 768);
        SpriteFixture::TearDown ();
    }

    // A window loaded from xml, its every callback logging ("lc N",
    // "click ID", "sound NAME"); the document is gone when it returns.
    std::unique_ptr<LoggingWindow> make (const std::string& xml)
    {
        auto window = std::make_unique<LoggingWindow> (log);
        {
            pugi::xml_document document;
            EXPECT_TRUE (document.load_string (xml.c_str ())) << xml;
            window->load (document.document_element ());
        }
        static const int indices[ZCWindow::LC_COUNT] = {0, 1, 2, 3, 4, 5, 6, 7};
        for (int i = 0; i < ZCWindow::LC_COUNT; ++i)
            window->setLifecycleCallback (i, const_cast<int*> (&indices[i]), [] (void* index) {
                log.push_back ("lc " + std::to_string (*static_cast<const int*> (index)));
            });
        window->setEventCallback (ZEK::GUI_EVENT_CLICK, nullptr,
                                  [] (void*, int id) { log.push_back ("click " + std::to_string (id)); });
        window->setClickSoundCallback (nullptr,
                                       [] (void*, const std::string& sound) { log.push_back ("sound " + sound); });
        log.clear ();
        return window;
    }

    // n updates of dt seconds each; the last answer.
    static int frames (ZCWindow& window, int n, float dt)
    {
        g_frameTime = dt;
        int answer = -1;
        for (int i = 0; i < n; ++i)
            answer = window.update ();
        return answer;
    }

    // The log since the last call.
    static Log take ()
    {
        Log out;
        out.swap (log);
        return out;
    }

    void pointer (int x, int y) { input.mousePosition = ZS_POINTi (x, y); }
    // Key (1: the left button) down or up for one tick, then aged.
    intptr_t keyDown (ZCWindow& window, int key = 1)
    {
        input.keyState[key] = 1;
        const intptr_t answer = window.onKeyDown (key);
        input.ageKeys ();
        return answer;
    }
    ZEK::ZS_GUI_EVENT_RECORD* keyUp (ZCWindow& window, int key = 1)
    {
        input.keyState[key] = 255;
        ZEK::ZS_GUI_EVENT_RECORD* answer = window.onKeyUp (key);
        input.ageKeys ();
        return answer;
    }
};
