// dataset_tool check on what the gameplay scores with and where a player may
// start: each damage to a copy of the built data set (the gameplay
// settings' multiplier, points and bonuses, a level's passes through the
// stock, the packs of the player template) fails the kind it concerns,
// naming the resource.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/dataset/dataset_fixture.h"

namespace
{
const char kSettings[] = "data/share/main/other/gameplay_settings.xml";
const char kPlayer[] = "data/share/main/other/player.xml";

using Damage = std::function<bool (const DatasetCopy&)>;

// The settings, shipped packed, in their plain source form, with each from
// replaced by its to, in turn.
Damage settings (std::initializer_list<std::pair<const char*, const char*>> edits)
{
    const std::vector<std::pair<std::string, std::string>> list (edits.begin (), edits.end ());
    return [list] (const DatasetCopy& c) {
        bool done = writeSource (c, kSettings);
        for (const auto& [from, to] : list)
            done = done && replaceFirst (c, kSettings, from, to);
        return done;
    };
}

Damage replacing (const char* file, const char* from, const char* to)
{
    return [=] (const DatasetCopy& c) { return replaceFirst (c, file, from, to); };
}

// The first `from` after the first `anchor` in the copy's file replaced by to.
Damage replacingAfter (const char* file, const char* anchor, const char* from, const char* to)
{
    return [=] (const DatasetCopy& c) {
        std::string text = c.read (file);
        const size_t start = text.find (anchor);
        const size_t at = start == std::string::npos ? start : text.find (from, start);
        if (at == std::string::npos)
            return false;
        text.replace (at, std::string (from).size (), to);
        return c.write (file, text);
    };
}
}

TEST (DatasetCheck, GameplayDamageIsReportedByResource)
{
    struct Case
    {
        const char* what;
        const char* kind;
        Damage damage;
        std::string line; // the start of the expected problem line
    };
    const std::string bad = "bad data/share/main/other gameplay_settings.xml: gameprocess/";
    const std::string player = "bad data/share/main/other player.xml: ";
    const char joker[] = "<bonus type=\"player_joker_amount\" probability=\"0.3\" value=\"1\" text=\"bonus_joker\"/>";
    const char shuffle[] = "<bonus type=\"player_shuffle_amount\" probability=\"0.3\" value=\"1\" text=\"bonus_shuffle\"/>";
    const char undo[] = "<bonus type=\"player_undo_amount\" probability=\"0.3\" value=\"2\" text=\"bonus_undo\"/>";
    const Case cases[] = {
        // The multiplier would have no level to reach.
        {"a span of 0", "gameplay", settings ({{"action_to_multipler=\"3\"", "action_to_multipler=\"0\""}}),
         bad + "multipler: action_to_multipler x time_decrease, the first level's span, is not a number above 0"},
        {"a negative span", "gameplay", settings ({{"time_decrease=\"2\"", "time_decrease=\"-2\""}}),
         bad + "multipler: action_to_multipler x time_decrease"},
        {"no multiplier", "gameplay", settings ({{"<multipler ", "<multiplier "}}), bad + "multipler: "},
        {"a score missing", "gameplay", settings ({{" special_two=\"40\"", ""}}),
         bad + "score: special_two is not an integer"},
        {"a score not whole", "gameplay", settings ({{"special_one=\"20\"", "special_one=\"2.5\""}}),
         bad + "score: special_one is not an integer"},
        {"a bonus without a type", "gameplay", settings ({{"type=\"player_shuffle_amount\" ", ""}}),
         bad + "bonuses: bonus 2 has no type"},
        {"a bonus of weight 0", "gameplay", settings ({{"probability=\"0.1\"", "probability=\"0\""}}),
         bad + "bonuses: bonus 5: the probability is not a number above 0"},
        {"a bonus text strings.xml lacks", "gameplay", settings ({{"text=\"bonus_undo\"", "text=\"bonus_undone\""}}),
         bad + "bonuses: bonus 3 (player_undo_amount): \"bonus_undone\" is no key of strings.xml"},
        // The key is there, but its text takes no number.
        {"a bonus text without %d", "gameplay", settings ({{"text=\"bonus_money\"", "text=\"bonus_instant_win\""}}),
         bad + "bonuses: bonus 4 (player_money): \"bonus_instant_win\" is not a text with one %d"},
        {"weights below 1", "gameplay", settings ({{joker, ""}, {shuffle, ""}}),
         bad + "bonuses: the probabilities sum to 0.9, not above 1"},
        // A draw of exactly 1 would find no bonus.
        {"weights of exactly 1", "gameplay",
         settings ({{joker, ""}, {shuffle, ""}, {undo, ""}, {"probability=\"0.5\"", "probability=\"0.75\""},
                    {"probability=\"0.1\"", "probability=\"0.25\""}}),
         bad + "bonuses: the probabilities sum to 1, not above 1"},
        // Two passes through the stock in the frames of Pack02, three in its
        // tenth and in every level of Pack01.
        {"three passes in a frame", "level",
         replacing ("Pack02/level_03.xml", "numberOfReservePiles=\"2\"", "numberOfReservePiles=\"3\""),
         "bad Pack02 level_03.xml: numberOfReservePiles is not 2"},
        {"two passes in the tenth frame", "level",
         replacing ("Pack02/level_10.xml", "numberOfReservePiles=\"3\"", "numberOfReservePiles=\"2\""),
         "bad Pack02 level_10.xml: numberOfReservePiles is not 3"},
        {"two passes in the first pack", "level",
         replacing ("Pack01/level_10.xml", "numberOfReservePiles=\"3\"", "numberOfReservePiles=\"2\""),
         "bad Pack01 level_10.xml: numberOfReservePiles is not 3"},
        // A new player starts in the first pack; another pack may be left
        // out, but one that is listed must be playable.
        {"the first pack missing from a list", "player",
         replacingAfter (kPlayer, "<packs_hard>", "name=\"pack_01\"", "name=\"pack_02\""),
         player + "no progress for pack \"pack_01\" in packs_hard"},
        {"a listed pack without an open level", "player",
         replacingAfter (kPlayer, "<packs_easy>", "</pack>",
                         "</pack><pack name=\"pack_02\" last_level=\"-1\"><level is_open=\"false\"/></pack>"),
         player + "pack \"pack_02\" has no open level in packs_easy"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE (damageIsReported (c.damage, c.kind, c.line)) << c.what;
}
