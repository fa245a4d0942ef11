// For the in-level windows (finish panel, level score, pause): their
// descriptions written into a folder of the test's own, a main window
// manager on the game's factory, and a desk of services around it without a
// game object, so that every command text the windows send reaches the
// recorder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/property_map.h"
#include "engine/data/text_table.h"
#include "engine/media/particle_library.h"
#include "engine/media/particles.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/button.h"
#include "engine/ui/confirm_window.h"
#include "engine/ui/label.h"
#include "engine/ui/window_manager.h"
#include "game/app/game.h"
#include "game/app/services.h"
#include "game/app/window_factory.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/player_solitaire.h"
#include "game/screens/finish_panel.h"
#include "game/screens/pause_window.h"
#include "tests/app/gameplay_fixture.h"
#include "tests/media/font_fixture.h"

namespace levelwindows
{
constexpr const char* kFolder = "LevelWin";

inline std::string resource (const std::string& file)
{
    return std::string (kFolder) + " " + file;
}

inline std::string label (int id, const std::string& text)
{
    return "<WLABEL ID=\"" + std::to_string (id) + "\" FONT=\"" + resource ("font.xml") + "\" FONT_TEXTURE=\"" +
           resource ("font.png") + "\" TEXT=\"" + text + "\"/>";
}

inline std::string button (int id)
{
    return "<BUTTON5 ID=\"" + std::to_string (id) + "\" TEXTURE=\"" + resource ("button.png") + "\"/>";
}

inline std::string item (const std::string& key, const std::string& value)
{
    return "<item key=\"" + key + "\" value=\"" + value + "\"/>";
}

// A description at the screen's origin; open and close are "how" (SH_NONE:
// one frame each).
inline std::string window (const std::string& type, const std::string& name, const std::string& gui,
                           const std::string& settings = "", const std::string& how = "SH_NONE")
{
    return "<window _type=\"" + type + "\" _name=\"" + name + "\" _typePos=\"POS_IN_PIX\" _position=\"0 0\" _typeOpen=\"" +
           how + "\" _typeClose=\"" + how + "\" _timeShow=\"0.1\"><GUI>" + gui + "</GUI><settings>" + settings +
           "</settings></window>";
}

// The words as the data set names them; a second "word_strike" loses.
inline std::string words ()
{
    return item ("word_strike", "word_strike") + item ("word_spare", "word_spare") + item ("word_other", "word_other") +
           item ("word_strike", "word_spare");
}

inline std::string finishXml ()
{
    return window ("KT_FINISH_PANEL", "gameplay_finish",
                   button (1) + button (2) + button (3) + label (4, "") + label (5, "finish_level") +
                       label (6, "finish_best") + label (7, "finish_now") + label (8, "finish_missing"),
                   words ());
}

inline std::string scoreXml (const std::string& particles = "level_score")
{
    return window ("KT_WINDOW_LEVEL_SCORE", "gameplay_score", label (1, ""),
                   words () + item ("sound_strike", "s_strike") + item ("sound_spare", "s_spare") +
                       item ("sound_other", "s_other") + item ("sound_bonus", "s_bonus") + item ("particles", particles),
                   "SH_FADE");
}

inline std::string pauseXml ()
{
    return window ("KT_WINDOW_PAUSE", "gameplay_pause", button (1) + button (2) + button (3) + button (4) + button (5));
}

inline std::string confirmXml (const std::string& name)
{
    return window ("G_WINDOW_CONFIRM", name, label (2, "sure") + button (3) + button (4) + button (5));
}

inline const std::vector<std::pair<std::string, std::string>> kTexts = {
    {"word_strike", "Strike!"},
    {"word_spare", "Spare!"},
    {"word_other", "%d special cards"},
    {"finish_level", "Level %d"},
    {"finish_best", "Best: %s"},
    {"finish_now", "This time: %s"},
    {"finish_missing", "%d more points open the next pack"},
};

inline const char kEffects[] =
    "<fx><e name=\"level_score\"><system type=\"sprite\" emission_time=\"1\"/><emitter/><texture/></e></fx>";

// Every command text given to gcGame::doAction, in order, with the marks
// the tests add. Without a game object the texts reach the action handler;
// with one an observer hears them, before the game takes them.
struct Commands
{
    std::vector<std::string> texts;
    const bool observer;

    explicit Commands (bool observe = false) : observer (observe)
    {
        if (observer)
            gcGame::setActionObserver (this, &note);
        else
            gcGame::setActionHandler (this, &hear);
    }
    ~Commands ()
    {
        if (observer)
            gcGame::setActionObserver (nullptr, nullptr);
        else
            gcGame::setActionHandler (nullptr, nullptr);
    }
    Commands (const Commands&) = delete;
    Commands& operator= (const Commands&) = delete;

    static bool hear (void* self, const char* text)
    {
        static_cast<Commands*> (self)->texts.push_back (text);
        return true;
    }
    static void note (void* self, const char* text) { hear (self, text); }
    std::vector<std::string> take ()
    {
        std::vector<std::string> out;
        out.swap (texts);
        return out;
    }
};

// The program's command line for a scope: with "level" (one level file
// played directly) or with none.
struct CommandLine
{
    ZCPropertyMap map;
    ZCPropertyMap* const saved = g_commandLine;

    explicit CommandLine (bool level)
    {
        if (level)
            map.setString ("level", "Pack01/level_03.xml");
        g_commandLine = level ? &map : nullptr;
    }
    ~CommandLine () { g_commandLine = saved; }
    CommandLine (const CommandLine&) = delete;
    CommandLine& operator= (const CommandLine&) = delete;
};

// The services the windows use, without a game object; the main window
// manager makes windows with gameCreateWindow.
struct Desk
{
    ServicesScope services;
    ZCTextTable texts;
    ZCWindowManager windows {&gameCreateWindow, &texts};
    gcPackCatalogue catalogue;
    ZCParticleLibrary particles;
    Commands commands;

    explicit Desk (bool player = true) : services (false, player)
    {
        gameplaytest::loadTexts (texts, kTexts);
        pugi::xml_document effects;
        EXPECT_TRUE (effects.load_string (kEffects));
        particles.load (effects.document_element ());
        gcServices::setTextTable (&texts);
        gcServices::setWindowManager (&windows);
        gcServices::setPackCatalogue (&catalogue);
        gcServices::setParticleLibrary (&particles);
    }
    ~Desk ()
    {
        windows.deleteAllWindows ();
        gcServices::setTextTable (nullptr);
        gcServices::setWindowManager (nullptr);
        gcServices::setPackCatalogue (nullptr);
        gcServices::setParticleLibrary (nullptr);
    }
    Desk (const Desk&) = delete;
    Desk& operator= (const Desk&) = delete;

    // A pack of levels levelCount levels long, current at level index, with
    // scoreToWin; the player's progress in it is empty.
    void currentPack (int levelCount, int index, int scoreToWin)
    {
        pugi::xml_document d;
        pugi::xml_node node = d.append_child ("pack");
        node.append_attribute ("name") = "pack_01";
        node.append_attribute ("score_2_win") = scoreToWin;
        auto* pack = new gcPack (node, int (catalogue.packs.size ()), kFolder);
        for (int i = 0; i < levelCount; ++i)
            pack->levels.push_back (gPackLevel {"level_" + std::to_string (i) + ".xml", 10});
        catalogue.packs.push_back (pack);
        catalogue.setCurrentPackName ("pack_01");
        catalogue.setCurrentLevelIndex (index);
        services.player.openPack ("pack_01", services.player.getDifficulty ());
    }

    // Frames of dt seconds until no window is in transition (at most n).
    void run (int n = 30, float dt = 0.05f)
    {
        g_frameTime = dt;
        for (int i = 0; i < n; ++i)
            windows.update ();
    }
    bool isOpen (const char* name) const { return windows.findOpenWindow (name) != nullptr; }
};

inline ZEK::ZC_GUI_OBJECT* element (ZCWindow* window, int id)
{
    return window ? window->getGui ()->findById (id) : nullptr;
}
}

class LevelWindowsFixture : public GameplayFixture
{
protected:
    void SetUp () override
    {
        GameplayFixture::SetUp ();
        using namespace levelwindows;
        std::filesystem::create_directories (resourcesDir () + kFolder);
        addPicture (std::string (kFolder) + "/button.png", 250, 40);
        addPicture (std::string (kFolder) + "/font.png", 256, 128);
        addText (std::string (kFolder) + "/font.xml", fonttest::bmfont (fonttest::kGlyphs));
        ASSERT_EQ (g_repository->load (kFolder), 1);
    }

    void TearDown () override
    {
        gcGame::setActionHandler (nullptr, nullptr);
        GameplayFixture::TearDown ();
    }

    // The description written into the test's folder and loaded by the desk's manager.
    template <class Window = ZCWindow>
    static Window* load (ZCWindowManager& windows, const std::string& file, const std::string& xml)
    {
        addText (std::string (levelwindows::kFolder) + "/" + file, xml);
        g_repository->load (levelwindows::kFolder);
        return dynamic_cast<Window*> (windows.loadWindow (levelwindows::resource (file)));
    }
    template <class Window = ZCWindow>
    static Window* load (levelwindows::Desk& desk, const std::string& file, const std::string& xml)
    {
        return load<Window> (desk.windows, file, xml);
    }
};
