// For the menu windows (game mode, packs): the level windows' desk with a
// tutorial manager and a game object, the simple windows the menus lead to,
// packs whose cells carry a score label, and clicks through the manager.
#pragma once

#include <memory>
#include <string>

#include "engine/shell/input.h"
#include "game/app/tutorial.h"
#include "game/app/tutorial_object.h"
#include "tests/screens/level_windows_fixture.h"
#include "tests/screens/window_click.h"

namespace menuwindows
{
using namespace levelwindows;

// A tutorial step of those lists; every step opens on "open.packs".
inline std::string stepXml (const std::vector<std::string>& disabled, const std::vector<std::string>& hidden = {})
{
    std::string xml = "<step open=\"open.packs\" compleat=\"done\"><disable_gui>";
    for (const std::string& entry : disabled)
        xml += "<item value=\"" + entry + "\"/>";
    xml += "</disable_gui><hide_gui>";
    for (const std::string& entry : hidden)
        xml += "<item value=\"" + entry + "\"/>";
    return xml + "</hide_gui></step>";
}

struct MenuDesk : Desk
{
    ZCTutorialManager tutorial;
    std::unique_ptr<gcGame> game;
    ZCInput input;

    explicit MenuDesk (bool player = true) : Desk (player)
    {
        gcServices::setTutorialManager (&tutorial);
        game = std::make_unique<gcGame> ();
        gcServices::setGame (game.get ());
        tutorial.setDelegate (game->getTutorialObject ());
        tutorial.setPlayer (gcServices::getCurrentPlayer ());
        services.player.passed_tutorial = 1;
    }
    ~MenuDesk ()
    {
        windows.deleteAllWindows ();
        windows.setScriptCallback (nullptr, nullptr);
        tutorial.setDelegate (nullptr);
        gcServices::setGame (nullptr);
        game.reset ();
        gcServices::setTutorialManager (nullptr);
    }
    MenuDesk (const MenuDesk&) = delete;
    MenuDesk& operator= (const MenuDesk&) = delete;

    gPlayer_Solitaire& player () { return services.player; }

    // The steps, the first one begun.
    void startTutorial (const std::string& steps)
    {
        pugi::xml_document d;
        ASSERT_TRUE (d.load_string (("<tutorial>" + steps + "</tutorial>").c_str ()));
        tutorial.load (d.document_element (), nullptr);
        player ().passed_tutorial = 0;
        tutorial.startStep (0);
    }

    // A pack whose cell (280 x 180) has the score label 3.
    gcPack* addPack (const std::string& name, int scoreToWin)
    {
        pugi::xml_document d;
        const std::string xml = "<pack name=\"" + name + "\" score_2_win=\"" + std::to_string (scoreToWin) +
                                "\" size=\"280 180\"><GUI>" + label (3, "") + "</GUI></pack>";
        EXPECT_TRUE (d.load_string (xml.c_str ()));
        auto* pack = new gcPack (d.document_element (), int (catalogue.packs.size ()), kFolder);
        catalogue.packs.push_back (pack);
        return pack;
    }

    // A press and release of the left button at (x, y), through the manager.
    void click (int x, int y) { clickThrough (input, windows, x, y); }
};
}

class MenuWindowsFixture : public LevelWindowsFixture
{
protected:
    // The windows the menus lead to: the main menu, its backdrop, the black
    // screen, the level window and "packs" as plain windows unless a test
    // loads its own; the notices hold label 2 and a button 6 of no meaning
    // to a confirmation.
    static void loadTargets (menuwindows::MenuDesk& desk, bool packs)
    {
        using namespace levelwindows;
        for (const char* name : {"title", "window_background", "window_black_screen", "levels"})
            EXPECT_NE (load (desk, std::string (name) + ".xml", window ("G_WINDOW_SIMPLE", name, "")), nullptr);
        if (packs)
        {
            EXPECT_NE (load (desk, "packs.xml", window ("G_WINDOW_SIMPLE", "packs", "")), nullptr);
        }
        for (const char* name : {"mode_select_pack_lock", "pack_lock"})
            EXPECT_NE (load (desk, std::string (name) + ".xml", window ("G_WINDOW_CONFIRM", name, label (2, "locked") + button (6))),
                       nullptr);
    }
};
