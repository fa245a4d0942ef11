/*
 * Checks a player's counters, its XML form, its copies and the reference it holds on the faces
 * texture. The XML tests turn players into text and back through the two helpers below, so whole
 * players can be compared as strings. Fixture descriptions such as anna () and bo () are made into
 * players, put through a load or copy, and compared with the description again. The texture tests
 * need a renderer and a repository set up by a fixture, and the last test covers the case with
 * neither.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "game/app/services.h"
#include "tests/cards/player_fixture.h"
#include "tests/media/sprite_fixture.h"

using namespace players;

namespace
{
// Saves under a "player" element in a fresh document and returns the text. Equal text then stands
// for equal saved state, without naming the fields.
std::string xmlOf (const gPlayer_Solitaire& player)
{
    pugi::xml_document doc;
    player.saveToXml (doc.append_child ("player"));
    std::ostringstream out;
    doc.save (out);
    return out.str ();
}

// Text that does not parse marks the test as failed but does not stop it. The return value is the
// answer of loadFromXml alone, so callers can expect false for well-formed XML that the player
// refuses. The document is gone on return, so the player may keep nothing that points into it.
bool loadXml (gPlayer_Solitaire& player, const char* text)
{
    pugi::xml_document doc;
    EXPECT_TRUE (doc.load_string (text)) << text;
    return player.loadFromXml (doc.first_child ());
}
}

TEST (PlayerProperties, AddAndSubtractSaturate)
{
    enum Op { Add, Subtract };
    struct Case
    {
        Op op;
        const char* key;
        int start, counterStart, argument;
        int expected, expectedCounter, calls;
    };
    // Adding money also raises player_money_counter and so notifies twice, while subtracting
    // leaves that counter alone and notifies once. Subtracting more than there is stops at 0: 25 -
    // 40 gives 0. Adding has no such floor: INT_MIN plus -1 stays INT_MIN. Negative arguments to a
    // subtraction raise the value: -5 - INT_MIN is 2147483643, that is INT_MAX - 4, whereas 0 -
    // INT_MIN is one too large and stops at INT_MAX. Saturated rows still expect their
    // notifications, though no value changes.
    const Case cases[] = {
        {Add, "player_money", 0, 0, 15, 15, 15, 2},
        {Subtract, "player_money", 25, 7, 40, 0, 7, 1},
        {Subtract, "player_money", 25, 7, 10, 15, 7, 1},
        {Add, "player_joker_amount", INT_MAX, 0, 1, INT_MAX, 0, 1},
        {Add, "player_money", INT_MAX, INT_MAX, 1, INT_MAX, INT_MAX, 2},
        {Add, "player_money", INT_MIN, INT_MIN, -1, INT_MIN, INT_MIN, 2},
        {Subtract, "player_undo_amount", INT_MAX, 0, -1, INT_MAX, 0, 1},
        {Subtract, "player_undo_amount", 0, 0, INT_MIN, INT_MAX, 0, 1},
        {Subtract, "player_undo_amount", -5, 0, INT_MIN, INT_MAX - 4, 0, 1},
    };
    for (const Case& c : cases)
    {
        const std::string what = std::string (c.op == Add ? "add " : "subtract ") + c.key + " " +
                                 std::to_string (c.start) + " " + std::to_string (c.argument);
        gPlayer_Solitaire player;
        player.setProperty (c.key, c.start);
        player.setProperty ("player_money_counter", c.counterStart);
        int calls = 0;
        // Set after both start values, so that only the operation under test is counted. The
        // lambda captures nothing, and the count reaches it through the context pointer.
        player.setPropertyChangedCallback (&calls, [] (void* context, const char*, const ZEK::gPlist*) {
            ++*static_cast<int*> (context);
        });
        if (c.op == Add)
            player.addProperty (c.key, c.argument);
        else
            player.subtractProperty (c.key, c.argument);
        EXPECT_EQ (player.getProperty (c.key), c.expected) << what;
        // Rows for other keys hold 0 as expectedCounter only to fill the column; it is not
        // compared.
        if (std::strcmp (c.key, "player_money") == 0)
        {
            EXPECT_EQ (player.getProperty ("player_money_counter"), c.expectedCounter) << what;
        }
        EXPECT_EQ (calls, c.calls) << what;
    }
}

TEST (PlayerXml, BooleansAndAbsentAttributes)
{
    // The rows agree with pugixml's as_bool, which looks at the first character only: '1', 't',
    // 'T', 'y' and 'Y' mean true, so "true" gives 1 while "no" and the empty text give 0.
    const std::pair<const char*, uint8_t> cases[] = {
        {"1", 1}, {"t", 1}, {"T", 1}, {"y", 1}, {"Y", 1}, {"true", 1}, {"no", 0}, {"", 0}, {"0", 0}, {"false", 0},
    };
    for (const auto& [text, expected] : cases)
    {
        gPlayer_Solitaire player;
        const std::string xml = std::string ("<player passed_tutorial='") + text + "' game_cursor='" + text + "'/>";
        ASSERT_TRUE (loadXml (player, xml.c_str ()));
        EXPECT_EQ (player.passed_tutorial, expected) << text;
        EXPECT_EQ (player.game_cursor, expected) << text;
    }

    gPlayer_Solitaire player;
    // Starts from difficulty 1 so that the load has something to undo: the absent attribute must
    // bring back 0 and move currentList to packs_easy.
    player.setDifficulty (1);
    ASSERT_TRUE (loadXml (player, "<player/>"));
    EXPECT_EQ (player.name, L"");
    EXPECT_EQ (player.sound_volume, 0.0f);
    EXPECT_EQ (player.music_volume, 0.0f);
    EXPECT_EQ (player.passed_tutorial, 0);
    EXPECT_EQ (player.game_cursor, 0);
    EXPECT_EQ (player.getDifficulty (), 0);
    EXPECT_EQ (player.currentList, &player.packs_easy);
    EXPECT_EQ (player.getProperty ("player_slots_amount"), 2); // no "plist": the counters stay
    // A null node is refused, unlike the empty element above, which loads as a player with default
    // attributes.
    EXPECT_FALSE (player.loadFromXml (pugi::xml_node ()));
}

TEST (PlayerXml, ReadsTheTemplateForm)
{
    gPlayer_Solitaire player;
    ASSERT_TRUE (loadXml (player, R"(
        <player name="Zo&#235; &#x1F0A1;" sound_volume="12.5" music_volume="0.1" difficulty="1">
          <playeritems><item name="hint" count="3"/><!-- note --><item name="bomb" count="-2"/></playeritems>
          <plist version="1.0"><dict><key>player_money</key><integer>40</integer></dict></plist>
          <packs>
            <packs_easy><pack name="Pack01"><level is_open="true"><progress val="3"/><progress/></level><level/></pack>
                        <pack name="Pack02" last_level="4"/></packs_easy>
            <packs_hard><pack name="Pack01" last_level="2"><level is_open="1"><progress val="10"/></level></pack></packs_hard>
          </packs>
        </player>)"));
    // The second character lies beyond 16 bits: U+1F0A1 takes the four bytes F0 9F 82 A1 in UTF-8,
    // and U+00EB takes C3 AB.
    EXPECT_EQ (player.name, std::wstring (L"Zo\u00EB \U0001F0A1"));
    EXPECT_EQ (player.getNameUtf8 (), "Zo\xC3\xAB \xF0\x9F\x82\xA1");
    EXPECT_EQ (player.sound_volume, 12.5f);
    EXPECT_EQ (player.music_volume, 0.1f);
    EXPECT_EQ (player.items, (std::map<std::string, int> {{"hint", 3}, {"bomb", -2}}));
    // "plist" replaces every counter.
    EXPECT_EQ (player.properties.dict.size (), 1u);
    EXPECT_EQ (player.getProperty ("player_money"), 40);
    EXPECT_EQ (player.currentList, &player.packs_hard);
    // Pack01 has no last_level and gets 0. Its first level is open with progress 3 and 0, the 0
    // coming from the element without val, and the bare level is closed with no progress.
    expectPack (player.packs_easy.at (0), {"Pack01", 0, {{1, {3, 0}}, {0, {}}}});
    expectPack (player.packs_easy.at (1), {"Pack02", 4, {}});
    expectPack (player.packs_hard.at (0), {"Pack01", 2, {{1, {10}}}});

    // Saved and loaded again: an equal player, floats to the last bit.
    gPlayer_Solitaire again;
    pugi::xml_document doc;
    ASSERT_TRUE (doc.load_string (xmlOf (player).c_str ()));
    ASSERT_TRUE (again.loadFromXml (doc.first_child ()));
    EXPECT_EQ (xmlOf (again), xmlOf (player));
    // Equal text would not reveal a field that saving leaves out, so these players are also
    // compared with the descriptions they were made from.
    for (const Player& p : {anna (), bo ()})
    {
        std::unique_ptr<gPlayer_Solitaire> original (make (p));
        gPlayer_Solitaire copy;
        // A new player already has counters, player_slots_amount for one. Without them, whatever
        // expectPlayer finds must have come from the XML.
        copy.properties.dict.clear ();
        ASSERT_TRUE (doc.load_string (xmlOf (*original).c_str ()));
        ASSERT_TRUE (copy.loadFromXml (doc.first_child ()));
        expectPlayer (&copy, p);
    }
}

TEST (PlayerXml, BrokenCountersLeaveThePlayerUnchanged)
{
    // Each of these is well-formed XML, so the refusal has to come from reading the counters: a
    // wrong or absent container, a key without value, or a value that is not an integer.
    const char* broken[] = {
        "<plist version='1.0'><array/></plist>",
        "<plist version='1.0'><dict><key>player_money</key></dict></plist>",
        "<plist version='1.0'><dict><key>player_money</key><string>lots</string></dict></plist>",
        "<plist version='1.0'><dict><key>player_faces_id</key><real>1.5</real></dict></plist>",
        "<plist version='1.0'/>",
    };
    for (const char* plist : broken)
    {
        std::unique_ptr<gPlayer_Solitaire> player (make (anna ()));
        const std::string before = xmlOf (*player);
        // Everything around the bad plist is valid and stands both before and after it. A loader
        // that applied parts as it read them would leave the new name, item or pack behind.
        const std::string xml = std::string ("<player name='X' difficulty='1'><playeritems><item name='new' count='1'/>"
                                             "</playeritems>") + plist +
                                "<packs><packs_easy><pack name='P'/></packs_easy></packs></player>";
        EXPECT_FALSE (loadXml (*player, xml.c_str ())) << plist;
        EXPECT_EQ (xmlOf (*player), before) << plist;
        // Compared by address as well: difficulty 1, had it been applied, would have moved the
        // pointer to packs_hard.
        EXPECT_EQ (player->currentList, &player->packs_easy) << plist;
    }
}

TEST (PlayerXml, LevelAndPackDefaults)
{
    pugi::xml_document doc;
    ASSERT_TRUE (doc.load_string ("<level/>"));
    gLevelInfo open;
    open.is_open = 1;
    ASSERT_TRUE (open.loadFromXml (doc.first_child ()));
    EXPECT_EQ (open.is_open, 1); // an absent "is_open" keeps the flag
    EXPECT_FALSE (open.loadFromXml (pugi::xml_node ()));

    ASSERT_TRUE (doc.load_string ("<pack name='P'/>"));
    gPackProgress pack;
    ASSERT_TRUE (pack.loadFromXml (doc.first_child ()));
    // An absent last_level is set to 0 and does not keep the -1 of a new pack, whereas an absent
    // is_open keeps what the level had.
    EXPECT_EQ (pack.last_level, 0);
    EXPECT_EQ (gPackProgress ().last_level, -1);
    EXPECT_FALSE (pack.loadFromXml (pugi::xml_node ()));
}

TEST (PlayerCopy, CopiesProgressNotTheListener)
{
    std::unique_ptr<gPlayer_Solitaire> original (make (bo ()));
    int calls = 0;
    original->setPropertyChangedCallback (&calls, [] (void* context, const char*, const ZEK::gPlist*) {
        ++*static_cast<int*> (context);
    });
    gPlayer_Solitaire copy (*original);
    expectPlayer (&copy, bo ());
    // With a listener this would notify twice, so a copied one would show up as calls == 2.
    copy.addProperty ("player_money", 1);
    EXPECT_EQ (calls, 0);
    // The pointer must lead into the copy itself. Taken over as it is, it would still name the
    // original's list and dangle once the original is gone.
    EXPECT_EQ (copy.currentList, &copy.packs_hard);
}

// The faces texture against a renderer on the recording device and a
// repository over the test process's resources folder.
class PlayerFacesTexture : public SpriteFixture
{
protected:
    void SetUp () override
    {
        SpriteFixture::SetUp ();
        addPicture ("faces_test.png", 2, 2);
        mountMain ();
        // Id 2 has an entry but no picture is made for it, so its load gets past the lookup and
        // fails on the file.
        gcServices::setCardFaces ({{1, "faces_test.png"}, {2, "faces_missing.png"}});
    }

    void TearDown () override
    {
        // The table is static state that outlives the test, so it is emptied for the tests that
        // follow.
        gcServices::setCardFaces ({});
        SpriteFixture::TearDown ();
        std::filesystem::remove (resourcesDir () + "faces_test.png");
    }

    static int references () { return refCount ("faces_test.png"); }
};

TEST_F (PlayerFacesTexture, ReferencesStayBalanced)
{
    ZS_TEXTURE* fallback = renderer->getDefaultTexture ();
    // Allocated by hand so the test can delete it below while the renderer and repository still
    // exist, and then read the count.
    auto* player = new gPlayer_Solitaire;
    EXPECT_EQ (player->getFacesTexture (), fallback);

    // An id without entry, and an entry whose file is missing: the default, no reference.
    for (int id : {0, 2})
    {
        player->setProperty ("player_faces_id", id);
        player->loadFacesTexture ();
        EXPECT_EQ (player->getFacesTexture (), fallback) << id;
    }

    player->setProperty ("player_faces_id", 1);
    player->loadFacesTexture ();
    ZS_TEXTURE* faces = player->getFacesTexture ();
    EXPECT_NE (faces, fallback);
    EXPECT_EQ (references (), 1);
    player->loadFacesTexture (); // gives the old one back first
    EXPECT_EQ (references (), 1);

    {
        // The copy starts without a reference and takes its own, making 2. Its destructor gives
        // back only that one when the block ends.
        gPlayer_Solitaire copy (*player);
        EXPECT_EQ (copy.getFacesTexture (), fallback); // never shared
        copy.loadFacesTexture ();
        EXPECT_EQ (references (), 2);
    }
    EXPECT_EQ (references (), 1);

    player->releaseFacesTexture ();
    EXPECT_EQ (player->getFacesTexture (), fallback);
    EXPECT_EQ (references (), 0);
    // A second release must do nothing: one that gave back again would upset the count for other
    // holders.
    player->releaseFacesTexture ();
    EXPECT_EQ (references (), 0);

    player->loadFacesTexture ();
    EXPECT_EQ (references (), 1);
    // Deleting a player that still holds the texture has to give the reference back, without a
    // release call first.
    delete player;
    EXPECT_EQ (references (), 0);
}

TEST (PlayerFacesTextureHeadless, NullWithoutRenderer)
{
    // A precondition: a renderer left by an earlier test would supply a default texture, and the
    // null checks below would fail.
    ASSERT_EQ (ZCRenderer::s_instance, nullptr);
    gPlayer_Solitaire player;
    EXPECT_EQ (player.getFacesTexture (), nullptr);
    player.setProperty ("player_faces_id", 1);
    // Id 1 gets an entry so that the load does not end at the lookup.
    gcServices::setCardFaces ({{1, "faces_test.png"}});
    player.loadFacesTexture (); // no repository either
    EXPECT_EQ (player.getFacesTexture (), nullptr);
    player.releaseFacesTexture ();
    gcServices::setCardFaces ({});
}
