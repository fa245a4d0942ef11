// For the clickable widgets: a recording renderer and a repository over a
// few pictures, a live input object, a container, and a script runner that
// drives the container's passes as a window does and logs what the widgets
// report (upper case) and which callbacks they call (lower case).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/callback.h"
#include "engine/media/quad.h"
#include "engine/shell/framework_state.h"
#include "engine/shell/input.h"
#include "engine/ui/gui_loader.h"
#include "engine/ui/gui_object.h"
#include "tests/media/sprite_fixture.h"

class Buttons : public SpriteFixture
{
protected:
    // The pictures: a button and a box of five columns, a toggle's panel and knob.
    static constexpr int kButtonWidth = 50, kButtonHeight = 40;
    static constexpr int kBoxWidth = 40, kBoxHeight = 30;
    static constexpr int kPanelWidth = 80, kPanelHeight = 30, kKnobWidth = 30;

    ZCInput input;
    std::unique_ptr<ZEK::ZC_GUI_CONTAINER> container = std::make_unique<ZEK::ZC_GUI_CONTAINER> ();
    ZEK::ZC_GUI_OBJECT* placed = nullptr; // what a 'p' step moves
    static inline std::vector<std::string> log;
    ZCCallback* callbacks[4] = {};

    void SetUp () override
    {
        SpriteFixture::SetUp ();
        addPicture ("button.png", kButtonWidth * 5, kButtonHeight);
        addPicture ("box.png", kBoxWidth * 5, kBoxHeight);
        addPicture ("panel.png", kPanelWidth, kPanelHeight);
        addPicture ("knob.png", kKnobWidth, kKnobWidth);
        mountMain ();
        log.clear ();
        g_frameTime = 0.0f;
        const char* names[4] = {"enter", "leave", "press", "click"};
        using Fn = ZCCallback::Function;
        const Fn functions[4] = {
            [] (intptr_t w) { return note ("enter", w); }, [] (intptr_t w) { return note ("leave", w); },
            [] (intptr_t w) { return note ("press", w); }, [] (intptr_t w) { return note ("click", w); }};
        for (int i = 0; i < 4; ++i)
            callbacks[i] = ZCCallback::create (functions[i], names[i], 0);
    }

    void TearDown () override
    {
        container.reset ();
        for (ZCCallback* callback : callbacks)
            delete callback;
        g_frameTime = 0.0f;
        SpriteFixture::TearDown ();
    }

    pugi::xml_document description; // what build reads last

    // The element built as the loader builds it; the test fails when it is refused.
    template <typename W>
    W* build (const std::string& xml)
    {
        EXPECT_TRUE (description.load_string (xml.c_str ())) << xml;
        ZEK::ZC_GUI_OBJECT* object = ZEK::createGuiObject (description.document_element ());
        auto* widget = dynamic_cast<W*> (object);
        EXPECT_NE (widget, nullptr) << xml;
        if (!widget)
            delete object;
        return widget;
    }

    static int note (const char* name, intptr_t widget)
    {
        const auto* object = reinterpret_cast<const ZEK::ZC_GUI_OBJECT*> (widget);
        log.push_back (std::string (name) + " " + std::to_string (object->getId ()));
        return 1;
    }

    // Adds the widget at (x, y) with the logging callbacks; restored unless told not to.
    template <typename W>
    W* add (W* widget, float x, float y, bool restore = true)
    {
        widget->enter = callbacks[0];
        widget->leave = callbacks[1];
        widget->press = callbacks[2];
        widget->click = callbacks[3];
        container->addObject (widget);
        widget->setPosition (x, y, 0.0f);
        if (restore)
            widget->restoreResources ();
        container->rebuildLevels ();
        return widget;
    }

    // A fresh container and input, for the next case of a table.
    void restart ()
    {
        container = std::make_unique<ZEK::ZC_GUI_CONTAINER> ();
        input.mousePosition = ZS_POINTi (0, 0);
        for (unsigned char& state : input.keyState)
            state = 0;
        placed = nullptr;
        log.clear ();
    }

    // One step of a script: 'm' moves the pointer to (a, b); 'd' / 'u' puts
    // key a (the left button when 0) down / up for one tick; 't' is an
    // update pass of a milliseconds; 'p' moves the placed widget to (a, b);
    // '|' marks the log.
    struct Step
    {
        char op;
        int a = 0;
        int b = 0;
    };

    static const char* eventName (int event)
    {
        switch (event)
        {
        case ZEK::GUI_EVENT_ENTER: return "ENTER";
        case ZEK::GUI_EVENT_LEAVE: return "LEAVE";
        case ZEK::GUI_EVENT_PRESS: return "PRESS";
        case ZEK::GUI_EVENT_CLICK: return "CLICK";
        case ZEK::GUI_EVENT_DRAG: return "DRAG";
        case ZEK::GUI_EVENT_VALUE_CHANGED: return "CHANGED";
        default: return "OTHER";
        }
    }

    void report (const ZEK::ZS_GUI_EVENT_RECORD* record)
    {
        if (record)
            log.push_back (std::string (eventName (record->event)) + " " + std::to_string (record->id));
    }

    // Runs the steps; the log of what they caused.
    std::vector<std::string> run (const std::vector<Step>& steps)
    {
        log.clear ();
        for (const Step& s : steps)
        {
            const int key = s.a ? s.a : 1;
            switch (s.op)
            {
            case 'm':
                input.mousePosition = ZS_POINTi (s.a, s.b);
                report (container->onMouseMove ());
                break;
            case 'd':
                input.keyState[key] = 1;
                report (container->onKeyDown ());
                input.ageKeys ();
                break;
            case 'u':
                input.keyState[key] = 255;
                report (container->onKeyUp ());
                input.ageKeys ();
                break;
            case 't':
                g_frameTime = float (s.a) / 1000.0f;
                container->update ();
                report (container->lastEvent);
                break;
            case '|':
                log.push_back ("|");
                break;
            case 'p':
                placed->setPosition (float (s.a), float (s.b), 0.0f);
                break;
            default:
                ADD_FAILURE () << "unknown step " << s.op;
            }
        }
        return log;
    }

    // The column of a five-column sheet a quad shows.
    static int column (const ZEK::ZC_QUAD* quad)
    {
        return quad ? int (std::lround (quad->vertices[0].u * 5.0f)) : -1;
    }

    // The columns of the quads drawn since the last call, in order.
    std::vector<int> drawnColumns ()
    {
        std::vector<int> out;
        const std::vector<ZS_VERTEX> vertices = drawnVertices ();
        for (size_t i = 0; i + 3 < vertices.size (); i += 4)
            out.push_back (int (std::lround (vertices[i].u * 5.0f)));
        device ().clearLog ();
        return out;
    }

    size_t drawnQuads ()
    {
        const size_t n = drawnVertices ().size () / 4;
        device ().clearLog ();
        return n;
    }
};
