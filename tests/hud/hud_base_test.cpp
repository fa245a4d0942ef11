// The HUD base window and the HUD manager: the factory, the element rules
// over the player's and the level's properties, the links, the clicks and
// the input lock.
#include <cxxabi.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <variant>
#include <vector>

#include <pugixml.hpp>

#include "engine/shell/input.h"
#include "engine/ui/button.h"
#include "engine/ui/confirm_window.h"
#include "engine/ui/label.h"
#include "game/hud/hud_base.h"
#include "game/hud/hud_manager.h"
#include "tests/app/gameplay_fixture.h"
#include "tests/media/font_fixture.h"

using namespace gameplaytest;

namespace
{
constexpr const char* kFolder = "HudBase";

// Resource names join folder and file with a space, "HudBase font.xml", while the same file on
// disk is HudBase/font.xml, the form that addText and addPicture take.
std::string resource (const std::string& file)
{
    return std::string (kFolder) + " " + file;
}

// The text goes into the attribute unescaped, so callers must pass none of the characters that XML
// reserves.
std::string label (int id, const std::string& text = "")
{
    return "<WLABEL ID=\"" + std::to_string (id) + "\" FONT=\"" + resource ("font.xml") + "\" FONT_TEXTURE=\"" +
           resource ("font.png") + "\" TEXT=\"" + text + "\"/>";
}

// A 50 x 40 button at (x, y); context holds its children.
std::string button (int id, const std::string& context = "", const std::string& position = "")
{
    // An empty context or position leaves its element out altogether instead of writing an empty
    // one.
    std::string xml = "<BUTTON5 ID=\"" + std::to_string (id) + "\" TEXTURE=\"" + resource ("button.png") + "\">";
    if (!position.empty ())
        xml += "<POSITION>" + position + "</POSITION>";
    if (!context.empty ())
        xml += "<CONTEXT>" + context + "</CONTEXT>";
    return xml + "</BUTTON5>";
}

// One value may name several properties separated by "|", as in "player_money|actions".
std::string rule (const std::string& key, const std::string& value)
{
    return "<r key=\"" + key + "\" value=\"" + value + "\"/>";
}

// A description may hold several records with the same id; the click test relies on that to give
// one button two actions.
std::string record (int id, const std::string& rules)
{
    return "<e id=\"" + std::to_string (id) + "\">" + rules + "</e>";
}

// A HUD description at the screen's origin without transitions.
std::string hud (const std::string& type, const std::string& name, const std::string& gui,
                 const std::string& elements = "")
{
    // An empty type or name drops the whole attribute, which is how the factory test gets a
    // description without "_type" or "_name".
    std::string root = "<window";
    if (!type.empty ())
        root += " _type=\"" + type + "\"";
    if (!name.empty ())
        root += " _name=\"" + name + "\"";
    return root + R"( _typePos="POS_IN_PIX" _position="0 0" _typeOpen="SH_NONE" _typeClose="SH_NONE"><GUI>)" + gui +
           "</GUI><settings><elements>" + elements + "</elements></settings></window>";
}

// The most derived class of the window, by name.
std::string className (const ZCWindow& window)
{
    // typeid on a reference to a polymorphic object gives its dynamic class. The demangled name is
    // allocated with malloc, hence std::free as the deleter; if demangling fails, the raw name is
    // returned and the comparison fails readably.
    int status = 0;
    std::unique_ptr<char, void (*) (void*)> name (abi::__cxa_demangle (typeid (window).name (), nullptr, nullptr, &status),
                                                 &std::free);
    return status == 0 && name ? std::string (name.get ()) : std::string (typeid (window).name ());
}

// Calls the factory directly, without a manager. The result may be null, the caller owns it, and
// it outlives the XML document, which is destroyed on return.
std::unique_ptr<ZCWindow> create (const std::string& xml)
{
    pugi::xml_document document;
    EXPECT_TRUE (document.load_string (xml.c_str ())) << xml;
    return std::unique_ptr<ZCWindow> (gcHUDManager::createWindow (&document));
}

// Accepts a null window and then returns null, so callers can check the result alone.
ZEK::ZC_GUI_OBJECT* element (ZCWindow* window, int id)
{
    return window ? window->getGui ()->findById (id) : nullptr;
}

// A missing element and one that is not a label both give "(no label)", so a wrong id shows up as
// a failed comparison and not as a crash.
std::string textOf (ZCWindow* window, int id)
{
    auto* l = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (element (window, id));
    return l ? pugi::as_utf8 (l->getText ()) : "(no label)";
}

// Announces a change by hand. The key and the list are independent: the list may lack the key, or
// belong to neither the player nor the level, and the tests below use both cases.
void broadcast (ZEK::gNotifier& bus, const char* key, const ZEK::gPlist* list)
{
    bus.send<const char*, const ZEK::gPlist*> (EV_PROPERTY_CHANGED, false, key, list);
}
}

// Adds a resource folder of its own to the gameplay fixture, holding the button picture and the
// font that the XML builders above refer to. Each test then writes its window descriptions into
// the same folder through load().
class HudBase : public GameplayFixture
{
protected:
    void SetUp () override
    {
        GameplayFixture::SetUp ();
        // The test's own folder beside the fixture's files, mounted afresh
        // with every repository.
        std::filesystem::create_directories (resourcesDir () + kFolder);
        addPicture (std::string (kFolder) + "/button.png", 250, 40); // five columns of 50 x 40
        addPicture (std::string (kFolder) + "/font.png", 256, 128);
        addText (std::string (kFolder) + "/font.xml", fonttest::bmfont (fonttest::kGlyphs));
        // Loaded after the files are written; load() below keeps the same order for every
        // description it adds.
        ASSERT_EQ (g_repository->load (kFolder), 1);
    }

    void TearDown () override
    {
        // The handler is static and its context may be a vector local to the test that set it, so
        // it is cleared before a later test could call into a dead object.
        gcGame::setActionHandler (nullptr, nullptr);
        GameplayFixture::TearDown ();
    }

    // The description written into the test's folder and loaded into manager.
    static ZCWindow* load (gcHUDManager& manager, const std::string& file, const std::string& xml)
    {
        // The folder is loaded again after the write, since the file was not there the last time.
        // The manager is then asked by resource name, and the tests use the returned pointer
        // without deleting it.
        addText (std::string (kFolder) + "/" + file, xml);
        g_repository->load (kFolder);
        return manager.loadWindow (resource (file));
    }

    // The current player's counter changes are broadcast at once, as the
    // game's selected player does.
    static void broadcastPlayer (World& w)
    {
        // The lambda captures nothing, so it can serve as a plain function pointer; the bus
        // travels as the void* context. The bus must therefore stay alive for as long as the
        // player's properties change.
        w.player.setPropertyChangedCallback (&w.bus (), [] (void* bus, const char* key, const ZEK::gPlist* list) {
            broadcast (*static_cast<ZEK::gNotifier*> (bus), key, list);
        });
    }
};

TEST_F (HudBase, TheFactoryMakesTheClassOfEachTypeAndNothingElse)
{
    struct Case
    {
        const char* type;   // null: no "_type"
        const char* name;   // null: no "_name"
        const char* made;   // the class; null: no window
    };
    // The type must match exactly: lower case or a trailing space gives no window, and so does a
    // missing name even with a valid type.
    const Case cases[] = {
        {"KT_HUD_BASE", "HUD_a", "gcHUD_Base"},
        {"KT_HUD_LEVEL_PROGRESS", "HUD_a", "gcHUD_LevelProgress"},
        {"HUD_MULTIPLER", "HUD_a", "gcHUD_Multipler"},
        {"KT_HUD_LEVEL_PROGRESS_BOWLING", "HUD_a", "gcHUD_LevelProgress_Bowling"},
        {"HUD_LEVEL_PROGRESS_BONUS", "HUD_a", "gcHUD_LevelProgress_Bonus"},
        {"HUD_COUNTER", "HUD_a", "gcHUD_Counter"},
        {nullptr, "HUD_a", nullptr},
        {"KT_HUD_BASE", nullptr, nullptr},
        {"hud_counter", "HUD_a", nullptr},
        {"KT_HUD_BASE ", "HUD_a", nullptr},
        // The registry's types are the manager's business, not the factory's.
        {"G_WINDOW_CONFIRM", "HUD_a", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (std::string (c.type ? c.type : "(no type)") + (c.name ? "" : " (no name)"));
        // A null type or name becomes an empty string here, which hud() turns into a missing
        // attribute.
        const std::unique_ptr<ZCWindow> window =
            create (hud (c.type ? c.type : "", c.name ? c.name : "", label (1, "x"), record (1, rule ("show", "p"))));
        if (!c.made)
        {
            EXPECT_EQ (window, nullptr);
            continue;
        }
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (className (*window), c.made);
        EXPECT_EQ (window->getName (), "HUD_a");
        // Loaded: the GUI and the rules are read.
        EXPECT_NE (element (window.get (), 1), nullptr);
    }

    // The type that createWindow refused above is made when the description is loaded through a
    // manager. The window is then found by its "_name", not by the resource name it was loaded
    // from.
    World& w = make ();
    gcHUDManager& manager = *w.gameplay->getHud ();
    ZCWindow* confirm = load (manager, "confirm.xml", hud ("G_WINDOW_CONFIRM", "HUD_confirm", ""));
    EXPECT_NE (dynamic_cast<ZCWindow_Confirm*> (confirm), nullptr);
    EXPECT_EQ (manager.findWindow ("HUD_confirm"), confirm);
}

// One window, one change after another; each row names the element it
// looks at afterwards.
TEST_F (HudBase, TheRulesFollowThePropertiesTheyName)
{
    // Says who holds the changed value and who announces it. Player and Level changes reach the
    // window without help from the test; Loose and Absent ones are broadcast by the row loop.
    enum Source
    {
        None,   // no change: one more look after the row before
        Player, // the current player's counter (broadcast by the player)
        Level,  // the gameplay's level property (broadcast by the gameplay)
        Loose,  // a list of the test's own, broadcast by the test
        Absent, // a change named for a key the list does not hold
    };
    enum Field
    {
        Enabled,
        Visible,
        Text,
    };
    using Value = std::variant<int, float, bool, std::string>;
    // Rows are not independent: each starts from the properties and element states that the rows
    // before it left, so moving or removing one can change what later rows should want.
    struct Row
    {
        const char* what;
        Source source;
        const char* key;
        Value value;
        int id;
        Field field;
        std::string want; // "0" / "1", or the text
        // A preset makes a rule that did not run visible. Button 1 has both its counters at 1 or
        // more when the shuffle row sets it disabled; running its rule would enable it again, so
        // "0" afterwards proves that the unlisted property was ignored. -1 leaves the field alone.
        int preset = -1;  // 0 / 1: the field set so before the change
    };
    const float nan = std::numeric_limits<float>::quiet_NaN ();
    // The rows pin how values are read. Enable needs every listed property to be at least 1,
    // whereas disable looks only at the property that changed: dis_b at 0 enables button 2
    // although dis_a is still 2. Show asks for a value other than 0 after truncation toward zero,
    // so -0.9 becomes 0 and hides, while -1.5 becomes -1 and shows. NaN, text and a missing key
    // count as 0, and floats beyond the int range are clamped.
    const std::vector<Row> rows = {
        {"enable: one of two", Player, "player_money", 5, 1, Enabled, "0"},
        {"enable: both at least 1", Player, "player_joker_amount", 1, 1, Enabled, "1"},
        {"enable: an unlisted change leaves it", Player, "player_shuffle_amount", 4, 1, Enabled, "0", 0},
        {"enable: a listed one again", Player, "player_joker_amount", 2, 1, Enabled, "1"},
        {"enable: one back to 0", Player, "player_money", 0, 1, Enabled, "0"},
        {"enable: a level piece still 0", Player, "player_undo_amount", 1, 9, Enabled, "0"},
        {"enable: the level piece from the gameplay", Level, "actions", 2, 9, Enabled, "1"},
        {"enable: a float clamped low", Level, "big", -3.0e9f, 10, Enabled, "0"},
        {"enable: a float clamped high", Level, "big", 3.0e9f, 10, Enabled, "1"},
        {"enable: a float just below 1", Level, "big", 0.99f, 10, Enabled, "0"},
        {"disable: A", Level, "dis_a", 2, 2, Enabled, "0"},
        {"disable: B", Level, "dis_b", 3, 2, Enabled, "0"},
        {"disable: B back to 0, whatever A holds", Level, "dis_b", 0, 2, Enabled, "1"},
        {"show and hide: hide wins", Loose, "flag", 1, 3, Visible, "0"},
        {"show and hide: 0", Loose, "flag", 0, 3, Visible, "1"},
        {"float 0.5", Loose, "conv", 0.5f, 8, Visible, "0"},
        {"float 1.5", Loose, "conv", 1.5f, 8, Visible, "1"},
        {"float -0.9", Loose, "conv", -0.9f, 8, Visible, "0"},
        {"float -1.5", Loose, "conv", -1.5f, 8, Visible, "1"},
        {"float NaN", Loose, "conv", nan, 8, Visible, "0"},
        {"bool true", Loose, "conv", true, 8, Visible, "1"},
        {"bool false", Loose, "conv", false, 8, Visible, "0"},
        {"int", Loose, "conv", 3, 8, Visible, "1"},
        {"text, even of digits", Loose, "conv", std::string ("7"), 8, Visible, "0"},
        {"int again", Loose, "conv", -2, 8, Visible, "1"},
        {"absent", Absent, "conv", 0, 8, Visible, "0"},
        {"link: an int", Player, "player_money", 7, 4, Text, "7"},
        {"link: a float", Level, "ratio", 2.5f, 5, Text, "2.5"},
        {"link: UTF-8 text", Level, "name_level", std::string ("Уровень 3"), 6, Text, "Уровень 3"},
        {"link: another property leaves it", Level, "name_pack", std::string ("Лес"), 6, Text, "Уровень 3"},
        {"link on a button: the button's label stays", Player, "player_money", 8, 17, Text, "buy"},
        {"link: the label beside it follows", None, "", 0, 4, Text, "8"},
    };

    World& w = make ();
    // Without this the Player rows would change the counters but no broadcast would reach the
    // window.
    broadcastPlayer (w);
    // Ids match the rows above. Label 17 sits inside button 7, whose record links player_money to
    // the button itself, so the row on 17 checks that such a link does not reach the button's
    // child.
    ZCWindow* window =
        load (*w.gameplay->getHud (), "rules.xml",
              hud ("KT_HUD_BASE", "HUD_rules",
                   button (1) + button (2) + label (3) + label (4, "-") + label (5) + label (6) +
                       button (7, label (17, "buy")) + label (8) + button (9) + button (10),
                   record (1, rule ("enable", "player_money|player_joker_amount")) +
                       record (2, rule ("disable", "dis_a|dis_b")) +
                       record (3, rule ("show", "flag") + rule ("hide", "flag")) +
                       // An id the GUI lacks is passed over.
                       record (99, rule ("show", "flag") + rule ("link", "flag")) +
                       record (4, rule ("link", "player_money")) + record (5, rule ("link", "ratio")) +
                       record (6, rule ("link", "name_level")) + record (7, rule ("link", "player_money")) +
                       record (8, rule ("show", "conv")) +
                       record (9, rule ("enable", "player_undo_amount|actions")) +
                       record (10, rule ("enable", "big"))));
    ASSERT_NE (window, nullptr);
    // One list serves all the Loose rows, so flag and conv keep their last value from row to row.
    ZEK::gPlist loose;
    ZEK::gPlist* level = w.gameplay->getLevelProperties ();
    for (const Row& r : rows)
    {
        SCOPED_TRACE (r.what);
        ZEK::ZC_GUI_OBJECT* object = element (window, r.id);
        ASSERT_NE (object, nullptr);
        // Applied before the change, so that whatever the rule does comes after it and is what the
        // row sees.
        if (r.preset >= 0)
        {
            if (r.field == Enabled)
                object->setEnabled (r.preset == 1);
            else
                object->setVisible (r.preset == 1);
        }
        // std::get throws on any other alternative, so a Player row must carry an int. A row with
        // source None matches no branch here and goes straight to the check.
        if (r.source == Player)
            w.player.setProperty (r.key, std::get<int> (r.value));
        else if (r.source == Absent)
        {
            // The list has no conv, which must read as 0. The row before showed label 8 with -2,
            // so hiding it now proves that the old value is not remembered.
            ZEK::gPlist empty;
            broadcast (w.bus (), r.key, &empty);
        }
        else if (r.source == Level || r.source == Loose)
        {
            // The setter is chosen by the type held in the variant, so each conversion row stores
            // a real float, bool or string and not a value already turned into an int.
            ZEK::gPlist& list = r.source == Level ? *level : loose;
            if (const int* i = std::get_if<int> (&r.value))
                list.setInt (r.key, *i);
            else if (const float* f = std::get_if<float> (&r.value))
                list.setFloat (r.key, *f);
            else if (const bool* b = std::get_if<bool> (&r.value))
                list.setBool (r.key, *b);
            else
                list.setString (r.key, std::get<std::string> (r.value).c_str ());
            // Only the loose list needs this; the gameplay announces changes to the level's list
            // itself.
            if (r.source == Loose)
                broadcast (w.bus (), r.key, &loose);
        }
        if (r.field == Enabled)
            EXPECT_EQ (object->enabled ? "1" : "0", r.want);
        else if (r.field == Visible)
            EXPECT_EQ (object->visible ? "1" : "0", r.want);
        else
            EXPECT_EQ (textOf (window, r.id), r.want);
    }
}

// Levels run without a player; the HUD's rules then read its counters as 0.
TEST_F (HudBase, WithoutAPlayerOrAGameplayTheirPiecesReadZero)
{
    const std::string gui = button (1) + button (2);
    // Button 1 needs a player's counter and a level property, button 2 only the level property.
    // Button 2 thus shows whether the change arrived at all, while button 1 shows how the missing
    // player is read.
    const std::string elements =
        record (1, rule ("enable", "player_money|actions")) + record (2, rule ("enable", "actions"));
    {
        SCOPED_TRACE ("no player");
        Options o;
        o.player = false;
        World& w = make (o);
        ASSERT_EQ (gcServices::getCurrentPlayer (), nullptr);
        ZCWindow* window = load (*w.gameplay->getHud (), "noplayer.xml", hud ("KT_HUD_BASE", "HUD_np", gui, elements));
        ASSERT_NE (window, nullptr);
        // With actions at 1, button 2 has all it needs, but button 1 still lacks player_money.
        w.gameplay->getLevelProperties ()->setInt ("actions", 1);
        EXPECT_FALSE (element (window, 1)->enabled);
        EXPECT_TRUE (element (window, 2)->enabled);
        // A player's change from some list: the piece is still read from the
        // current player, and there is none.
        ZEK::gPlist stray;
        stray.setInt ("player_money", 5);
        // Enabled by hand first, so that false afterwards can only come from the rule running. The
        // level's actions is still 1, so had the 5 in stray been counted, the button would have
        // stayed enabled.
        element (window, 1)->setEnabled (true);
        broadcast (w.bus (), "player_money", &stray);
        EXPECT_FALSE (element (window, 1)->enabled);
    }
    {
        SCOPED_TRACE ("no game");
        // The first block's world is destroyed before the scope sets up its services, so no
        // gameplay is left over for the rules to read. The manager is likewise made with a null
        // gameplay.
        world.reset ();
        ServicesScope services;
        gcHUDManager manager (nullptr);
        ZCWindow* window = load (manager, "nogame.xml", hud ("KT_HUD_BASE", "HUD_ng", gui, elements));
        ASSERT_NE (window, nullptr);
        services.player.setProperty ("player_money", 3);
        ZEK::gPlist levelLike;
        levelLike.setInt ("actions", 4);
        // The broadcast list holds actions = 4, yet both buttons end up disabled: a level piece is
        // read from the gameplay and not from the list that came with the change.
        broadcast (services.bus, "actions", &levelLike);
        EXPECT_FALSE (element (window, 1)->enabled);
        EXPECT_FALSE (element (window, 2)->enabled);
    }
}

// A link that starts with "store." is resolved against the catalogue while the description is
// loaded, unlike property links, which follow broadcasts.
TEST_F (HudBase, AStoreLinkIsFilledOnceWhenTheDescriptionIsRead)
{
    World& w = make ();
    broadcastPlayer (w);
    pugi::xml_document shop;
    ASSERT_TRUE (shop.load_string (R"(<shop_items><item name="joker" price="30" endless="true"/></shop_items>)"));
    // The catalogue has to be filled before the window is loaded, because the price is looked up
    // only then.
    ASSERT_TRUE (w.game->getStoreItems ()->load (shop.document_element ()));
    const std::string gui = label (1, "keep") + label (2, "keep") + label (3, "keep") + label (4, "keep") +
                            label (5, "keep") + button (6, label (16, "keep"));
    // Only record 1 has the full form store.item.property on a label. The others stop short, name
    // an unknown item or property, or sit on a button, and each must leave the text as it was.
    const std::string elements =
        record (1, rule ("link", "store.joker.price")) + record (2, rule ("link", "store")) +
        record (3, rule ("link", "store.joker")) + record (4, rule ("link", "store.nosuch.price")) +
        record (5, rule ("link", "store.joker.nosuch")) + record (6, rule ("link", "store.joker.price"));
    ZCWindow* window = load (*w.gameplay->getHud (), "store.xml", hud ("KT_HUD_BASE", "HUD_store", gui, elements));
    ASSERT_NE (window, nullptr);
    const std::vector<std::string> loaded = {"30", "keep", "keep", "keep", "keep", "keep"};
    // Id 16 is the label inside button 6 and maps to the last entry, index 5; ids 1 to 5 map to
    // index id - 1.
    for (int id : {1, 2, 3, 4, 5, 16})
        EXPECT_EQ (textOf (window, id), loaded[size_t (id == 16 ? 5 : id - 1)]) << id;

    // Once: a later price and later changes leave the text.
    w.game->getStoreItems ()->items[0]->setString ("price", "99");
    w.player.setProperty ("player_money", 1);
    w.gameplay->getLevelProperties ()->setInt ("actions", 1);
    EXPECT_EQ (textOf (window, 1), "30");

    // Without a game object there is no catalogue: the label keeps its text.
    gcServices::setGame (nullptr);
    const std::unique_ptr<ZCWindow> bare = create (hud ("KT_HUD_BASE", "HUD_bare", label (1, "keep"),
                                                        record (1, rule ("link", "store.joker.price"))));
    // The game is put back before the assertion, so a failure there cannot leave the services
    // without it.
    gcServices::setGame (w.game.get ());
    ASSERT_NE (bare, nullptr);
    EXPECT_EQ (textOf (bare.get (), 1), "keep");
}

TEST_F (HudBase, AClickRunsEveryActionOfItsIdInOrder)
{
    // No game object: the actions go to the handler.
    std::vector<std::string> actions;
    // The handler records each action into the vector passed as context. It is a plain function
    // pointer, so the vector cannot be captured; TearDown drops the handler afterwards.
    gcGame::setActionHandler (&actions, [] (void* context, const char* action) {
        static_cast<std::vector<std::string>*> (context)->push_back (action);
        return true;
    });
    ServicesScope services;
    gcHUDManager manager (nullptr);
    // Id 1 has three records, two with an action and a link between them. Both actions must run,
    // in the order of the records.
    ZCWindow* window =
        load (manager, "actions.xml",
              hud ("KT_HUD_BASE", "HUD_actions", button (1) + button (2) + button (3),
                   record (1, rule ("action", "level_a")) + record (2, rule ("action", "buy b")) +
                       record (1, rule ("link", "player_money")) + record (1, rule ("action", "level_c")) +
                       // An action on an id the GUI lacks still runs: clicks are not looked up.
                       record (4, rule ("action", "level_d"))));
    ASSERT_NE (window, nullptr);
    // Button 3 has no record, so its click must run nothing; id 4 has a record but no button.
    const struct
    {
        int id;
        std::vector<std::string> want;
    } cases[] = {
        {1, {"level_a", "level_c"}},
        {2, {"buy b"}},
        {3, {}},
        {4, {"level_d"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // Cleared for each case, since the handler only appends.
        actions.clear ();
        window->onButton (c.id);
        EXPECT_EQ (actions, c.want);
    }
}

TEST_F (HudBase, APauseButtonPausesTheRealGameplay)
{
    World& w = make ();
    gcHUDManager& manager = *w.gameplay->getHud ();
    ZCWindow* window = load (manager, "pause.xml",
                             hud ("KT_HUD_BASE", "HUD_pause", button (1, "", "100 100"),
                                  record (1, rule ("action", "level_pause"))));
    ASSERT_NE (window, nullptr);
    ASSERT_EQ (manager.show ("HUD_pause", true), window);
    // The count is checked before the click too, so the 1 at the end can only come from the
    // button.
    ASSERT_EQ (w.gameplay->getPauseCount (), 0);

    manager.update ();
    // A click on the button: the pointer over it (the second move finds it
    // hovered), then down and up.
    ZCInput input;
    // The same point as the button's POSITION in the description above.
    input.mousePosition = ZS_POINTi (100, 100);
    manager.dispatchMouseMove ();
    manager.dispatchMouseMove ();
    // The key state is written before each dispatch, 1 for the press and 255 for the release, and
    // the keys are aged after each, so the two arrive as separate steps.
    input.keyState[1] = 1;
    input.lastKey = 1;
    manager.dispatchKeyDown (1);
    input.ageKeys ();
    input.keyState[1] = 255;
    // True means that a window took the release; the pause count then shows that the action
    // reached the gameplay.
    EXPECT_TRUE (manager.dispatchKeyUp (1));
    input.ageKeys ();
    EXPECT_EQ (w.gameplay->getPauseCount (), 1);
}

// Three windows separate the cases: a and b get shown, while c is loaded but left out of the show
// calls by name. The lock is set only by setInputLocked, with a name for one loaded window or null
// for all the open ones.
TEST_F (HudBase, TheInputLockFollowsItsCallsOnlyNotShowAndHide)
{
    World& w = make ();
    gcHUDManager& manager = *w.gameplay->getHud ();
    ZCWindow* a = load (manager, "lock_a.xml", hud ("KT_HUD_BASE", "HUD_a", button (1)));
    ZCWindow* b = load (manager, "lock_b.xml", hud ("KT_HUD_BASE", "HUD_b", button (1)));
    ZCWindow* c = load (manager, "lock_c.xml", hud ("KT_HUD_BASE", "HUD_c", button (1)));
    ASSERT_TRUE (a && b && c);
    // One digit a window, in the order a, b, c: "010" means that only b is locked.
    auto locks = [&] {
        return std::to_string (a->inputLocked) + std::to_string (b->inputLocked) + std::to_string (c->inputLocked);
    };

    manager.setInputLocked (true, "HUD_b");
    EXPECT_EQ (locks (), "010") << "by name, loaded and not shown";
    manager.setInputLocked (true, "HUD_nosuch");
    EXPECT_EQ (locks (), "010") << "an unknown name";
    manager.show ("HUD_a", true);
    manager.show ("HUD_b", true);
    // b was locked by name before it was shown; the call with null clears it, which also proves
    // that showing did not take b out of reach.
    manager.setInputLocked (false, nullptr);
    EXPECT_EQ (locks (), "000") << "every open window";
    // Here c stays at 0 because it is not open, although it is loaded and could be locked by name.
    manager.setInputLocked (true, nullptr);
    EXPECT_EQ (locks (), "110") << "a window not shown is not touched";

    manager.hide ("HUD_a", true);
    // Updates run before the assertion so that the hide can finish; the lock has to be read once
    // the window has really left the open ones.
    for (int i = 0; i < 3; ++i)
        manager.update ();
    ASSERT_EQ (manager.findOpenWindow ("HUD_a"), nullptr);
    EXPECT_EQ (locks (), "110") << "hidden";
    manager.show ("HUD_a", true);
    // Neither showing a again by name nor showAll may alter a lock: a and b keep theirs and c does
    // not gain one.
    manager.showAll ();
    manager.update ();
    EXPECT_EQ (locks (), "110") << "shown again";
    // Unlocking by name touches that window alone, so b stays locked.
    manager.setInputLocked (false, "HUD_a");
    EXPECT_EQ (locks (), "010");
}
