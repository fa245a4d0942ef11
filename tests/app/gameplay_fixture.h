// For the gameplay and scoring tests: a world around one gcGameplay. The
// services get the cards tests' bus and player, a tutorial manager, a main
// window manager with the windows the gameplay opens, a pack catalogue and
// a trophy list; the game object owns the gameplay, made with its card
// sheet. Levels are files of folders of their own in the test's resources
// folder, started through gcGameplay::startLevel or gcGame::startLevel.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/text_table.h"
#include "engine/io/repository.h"
#include "engine/services/trophies.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/label.h"
#include "engine/ui/simple_window.h"
#include "engine/ui/window_manager.h"
#include "engine/ui/window_registry.h"
#include "game/app/game.h"
#include "game/app/gameplay.h"
#include "game/app/services.h"
#include "game/app/tutorial.h"
#include "game/app/window_factory.h"
#include "game/cards/card.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/pack_progress.h"
#include "game/cards/player_solitaire.h"
#include "game/screens/finish_panel.h"
#include "tests/cards/cards_fixture.h"
#include "tests/media/font_fixture.h"
#include "tests/media/sprite_fixture.h"

namespace gameplaytest
{
constexpr float kFrame = 1.0f / 60.0f;

// "gameprocess" with its multiplier, score and bonuses, under a root.
inline std::string processXml (const std::string& bonuses =
                                   R"(<bonus type="player_joker_amount" probability="2" value="2" text="bonus_joker"/>)",
                               const std::string& multiplier =
                                   R"(action_to_multipler="3" time_decrease="2" time_reduction="0.5")",
                               const std::string& score = R"(no_special="10" special_one="20" special_two="40")")
{
    return "<settings><gameprocess><multipler " + multiplier + "/><score " + score + "/><bonuses>" + bonuses +
           "</bonuses></gameprocess></settings>";
}

// Cards 1..n side by side (the ids in special are special cards) over a
// stock of that size and that many passes.
inline std::string cardsLevel (int n, const std::vector<int>& special = {}, int stock = 3, int passes = 3)
{
    std::vector<CardSpec> cards = plainCards (n);
    for (int id : special)
        cards[size_t (id - 1)].special = true;
    return levelXml (cards, "numberOfCardsInStockPile='" + std::to_string (stock) + "' numberOfReservePiles='" +
                                std::to_string (passes) + "'");
}

// A text table of key and text pairs.
inline void loadTexts (ZCTextTable& table, const std::vector<std::pair<std::string, std::string>>& rows)
{
    pugi::xml_document sheet;
    pugi::xml_node t = sheet.append_child ("Workbook").append_child ("Worksheet").append_child ("Table");
    for (const auto& [key, text] : rows)
    {
        pugi::xml_node row = t.append_child ("Row");
        row.append_child ("Cell").append_child ("Data").text ().set (key.c_str ());
        row.append_child ("Cell").append_child ("Data").text ().set (text.c_str ());
    }
    table.load (sheet, 0, 0);
}

// The main windows: simple ones, the level score window and the finish
// panel; the game's factory makes the rest.
inline ZCWindow* mainWindowFactory (pugi::xml_document* description)
{
    const pugi::xml_node root = description->document_element ();
    const std::string type = root.attribute ("_type").value ();
    ZCWindow* window = nullptr;
    if (type == "G_WINDOW_SIMPLE")
        window = new ZCWindow_Simple;
    else if (type == "KT_WINDOW_LEVEL_SCORE")
        window = new KT_WINDOW_LEVEL_SCORE;
    else if (type == "KT_FINISH_PANEL")
        window = new KT_FINISH_PANEL;
    if (!window)
        return gameCreateWindow (description);
    window->load (root);
    return window;
}

// gui and settings: the children of "GUI" and "settings", left out when empty.
inline std::string windowXml (const char* type, const char* name, const std::string& gui = "",
                              const std::string& settings = "")
{
    std::string xml = std::string ("<window _type=\"") + type + "\" _name=\"" + name +
                      "\" _typePos=\"POS_IN_PIX\" _position=\"0 0\" _typeOpen=\"SH_NONE\" _typeClose=\"SH_NONE\">";
    if (!gui.empty ())
        xml += "<GUI>" + gui + "</GUI>";
    if (!settings.empty ())
        xml += "<settings>" + settings + "</settings>";
    return xml + "</window>";
}

// A text label of the fixture's font.
inline std::string labelXml (int id, const std::string& text)
{
    return "<WLABEL ID=\"" + std::to_string (id) + "\" FONT=\"gp_font.xml\" FONT_TEXTURE=\"gp_font.png\" TEXT=\"" + text +
           "\"/>";
}

// The text of the window's label id; "(no label)" when there is none.
inline std::string labelText (ZCWindow* window, int id)
{
    auto* label = window ? dynamic_cast<ZEK::ZC_GUI_WLABEL*> (window->getGui ()->findById (id)) : nullptr;
    return label ? pugi::as_utf8 (label->getText ()) : "(no label)";
}

struct Options
{
    bool chain = false;
    bool player = true;
    bool tutorialPlayer = false;  // "passed_tutorial" 0
    bool scoreWindow = true;      // the main manager has "gameplay_score"
    bool simpleLevels = true;     // "levels" a simple window; else the test loads its own
    std::string process = processXml ();
    float flight = 0.01f;         // seconds of every card flight
    ZCTextTable* texts = nullptr; // the services' text table while the gameplay reads its settings
};

// Records the player events (EV_PROPERTY_CHANGED with the current player's
// list) with the number of board cards at that moment, and level starts.
class Recorder : public ZEK::gListener
{
public:
    std::vector<std::pair<std::string, size_t>> playerEvents;
    int levelStarts = 0;
    gcGameplay* gameplay = nullptr;

    explicit Recorder (gcGameplay* owner) : gameplay (owner)
    {
        listen (EV_PROPERTY_CHANGED, this, &onProperty);
        listen (EV_LEVEL_STARTED, this, &onLevelStarted);
        gcServices::getNotifier ()->addListener (this);
    }

private:
    static void onProperty (void* self, const char* name, const ZEK::gPlist* list)
    {
        Recorder& r = *static_cast<Recorder*> (self);
        gPlayer_Solitaire* player = gcServices::getCurrentPlayer ();
        if (player && list == &player->properties)
            r.playerEvents.emplace_back (name, r.gameplay->getBoard ()->allCards.size ());
    }
    static void onLevelStarted (void* self) { ++static_cast<Recorder*> (self)->levelStarts; }
};

class World
{
public:
    ServicesScope services; // first: everything below joins its bus
    ZCTutorialManager tutorial;
    ZCWindowManager windows {&mainWindowFactory, nullptr};
    gcPackCatalogue catalogue;
    ZCTrophyList trophies;
    std::unique_ptr<gcGame> game;
    gcGameplay* gameplay = nullptr;
    gPlayer_Solitaire& player;

    explicit World (const Options& o) : services (o.chain, o.player), player (services.player)
    {
        player.passed_tutorial = o.tutorialPlayer ? 0 : 1;
        gcServices::setTutorialManager (&tutorial);
        gcServices::setWindowManager (&windows);
        gcServices::setPackCatalogue (&catalogue);
        gcServices::setTrophyList (&trophies);
        gcServices::setTextTable (o.texts);
        if (o.player)
            tutorial.setPlayer (&player);
        for (const char* file : {"gp_pause.xml", "gp_levels.xml", "gp_title.xml", "gp_background.xml", "gp_shop.xml",
                                 "gp_finish.xml"})
            if (o.simpleLevels || std::string (file) != "gp_levels.xml")
            {
                EXPECT_NE (windows.loadWindow (file), nullptr) << file;
            }
        if (o.scoreWindow)
        {
            EXPECT_NE (windows.loadWindow ("gp_score.xml"), nullptr);
        }
        game = std::make_unique<gcGame> ();
        gcServices::setGame (game.get ());
        game->setGameplay (new gcGameplay (game->getCardSheet ()));
        gameplay = game->getGameplay ();
        pugi::xml_document process;
        EXPECT_TRUE (process.load_string (o.process.c_str ()));
        gameplay->readSettingsFrom (process.document_element ());
        pugi::xml_document board;
        EXPECT_TRUE (board.load_string (settingsXml (o.flight).c_str ()));
        gameplay->getBoard ()->loadSettings (board.document_element ());
        gcServices::setTextTable (nullptr);
    }

    ~World ()
    {
        game.reset ();
        windows.setScriptCallback (nullptr, nullptr);
        gcServices::setGame (nullptr);
        gcServices::setTutorialManager (nullptr);
        gcServices::setWindowManager (nullptr);
        gcServices::setPackCatalogue (nullptr);
        gcServices::setTrophyList (nullptr);
        gcServices::setTextTable (nullptr);
    }

    gcBoard& board () { return *gameplay->getBoard (); }
    gcCard* card (int id) { return board ().deck.findCard (id); }
    ZEK::gNotifier& bus () { return services.bus; }

    // One game frame: the gameplay, the main windows, then the queued events.
    void frame ()
    {
        g_frameTime = kFrame;
        gameplay->update ();
        windows.update ();
        bus ().flush ();
    }
    bool flying ()
    {
        for (const gcCard* c : board ().deck.cards)
            if (c->hasFlights ())
                return true;
        return board ().isBusy ();
    }
    // Frames until no card flies; the frames run (-1 when cards still fly).
    int settle (int maxFrames = 600)
    {
        int frames = 0;
        while (flying ())
        {
            if (frames++ >= maxFrames)
                return -1;
            frame ();
        }
        return frames;
    }

    void act (const char* action) { gcGame::doAction (action); }
    void choose (int a, int b) { bus ().send<gcCard*, gcCard*> (EV_PAIR_CHOSEN, false, card (a), card (b)); }
    void matchChain (int id) { bus ().send<gcCard*> (EV_CHAIN_MATCHED, false, card (id)); }
    void select (int id) { bus ().send<gcCard*> (EV_CARD_SELECTED, false, card (id)); }

    int level (const char* key) { return gameplay->getLevelProperties ()->getInt (key); }
    int prop (const char* key) { return player.getProperty (key); }
    bool isOpen (const char* window) { return windows.findOpenWindow (window) != nullptr; }

    // A pack of the catalogue over a folder (its levels' files, by name).
    gcPack* addPack (const std::string& folder, const std::string& name, int scoreToWin,
                     const std::vector<std::string>& files, int specials = 10)
    {
        pugi::xml_document d;
        pugi::xml_node node = d.append_child ("pack");
        node.append_attribute ("name") = name.c_str ();
        node.append_attribute ("score_2_win") = scoreToWin;
        auto* pack = new gcPack (node, int (catalogue.packs.size ()), folder);
        for (const std::string& file : files)
            pack->levels.push_back (gPackLevel {file, specials});
        catalogue.packs.push_back (pack);
        return pack;
    }
};

}

class GameplayFixture : public SpriteFixture
{
protected:
    std::unique_ptr<gameplaytest::World> world;

    void SetUp () override
    {
        using gameplaytest::windowXml;
        SpriteFixture::SetUp ();
        addText ("gp_pause.xml", windowXml ("G_WINDOW_SIMPLE", "gameplay_pause"));
        addText ("gp_levels.xml", windowXml ("G_WINDOW_SIMPLE", "levels"));
        addText ("gp_title.xml", windowXml ("G_WINDOW_SIMPLE", "title"));
        addText ("gp_background.xml", windowXml ("G_WINDOW_SIMPLE", "window_background"));
        addText ("gp_shop.xml", windowXml ("G_WINDOW_SIMPLE", "shop"));
        // The score window's label shows the word or bonus text; the panel's
        // labels the word and the two results.
        addText ("gp_font.xml", fonttest::bmfont (fonttest::kGlyphs));
        addPicture ("gp_font.png", 256, 128);
        const std::string words = R"(<item key="word_strike" value="strike"/><item key="word_spare" value="spare"/>)"
                                  R"(<item key="word_other" value="open %d"/>)";
        addText ("gp_score.xml", windowXml ("KT_WINDOW_LEVEL_SCORE", "gameplay_score", gameplaytest::labelXml (1, ""), words));
        addText ("gp_finish.xml", windowXml ("KT_FINISH_PANEL", "gameplay_finish",
                                             gameplaytest::labelXml (4, "") + gameplaytest::labelXml (5, "Level %d") +
                                                 gameplaytest::labelXml (6, "%s") + gameplaytest::labelXml (7, "%s"),
                                             words));
        addText ("gp_hud_undo.xml", windowXml ("T_GP_HUD", "HUD_undo"));
        addText ("gp_hud_shop.xml", windowXml ("T_GP_HUD", "HUD_shop"));
        ZCWindowCreatorRegistry::map ()["T_GP_HUD"] = [] () -> ZCWindow* { return new ZCWindow_Simple; };
        mountMain ();
        gcServices::getEditionProperties ()->dict.clear ();
        ZCWindow::setScreenSize (1024, 768);
    }

    void TearDown () override
    {
        world.reset ();
        ZCWindowCreatorRegistry::map ().erase ("T_GP_HUD");
        gcServices::getEditionProperties ()->dict.clear ();
        g_frameTime = 0.0f;
        SpriteFixture::TearDown ();
    }

    // A new world (the one before goes first).
    gameplaytest::World& make (const gameplaytest::Options& options = {})
    {
        world.reset ();
        world = std::make_unique<gameplaytest::World> (options);
        return *world;
    }

    // A folder of its own holding the files, mounted; its name.
    static std::string addFolder (const std::map<std::string, std::string>& files)
    {
        static int made = 0;
        const std::string folder = "GpLevels" + std::to_string (++made);
        std::filesystem::create_directories (resourcesDir () + folder);
        for (const auto& [name, text] : files)
            addText (folder + "/" + name, text);
        EXPECT_EQ (g_repository->load (folder.c_str ()), 1);
        return folder;
    }

    // The level's resource name.
    static std::string addLevel (const std::string& text) { return addFolder ({{"level.xml", text}}) + " level.xml"; }

    // The level started through the gameplay and flown in.
    bool start (const std::string& text)
    {
        const bool started = world->gameplay->startLevel (addLevel (text));
        world->bus ().flush ();
        EXPECT_GE (world->settle (), 0);
        return started;
    }
};
