// The kinds the card game's readers load: gameplay settings, the player
// template, the packs, their levels and the localised texts.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/strings.h"
#include "engine/data/text_table.h"
#include "engine/media/font.h"
#include "game/app/services.h"
#include "game/cards/fly_params.h"
#include "game/cards/pile.h"
#include "game/cards/player_solitaire.h"
#include "game/testing/board_driver.h"
#include "tools/dataset_tool/check_state.h"
#include "tools/font_tool/font_missing.h"
#include "tools/levelcheck/level_report.h"

namespace
{
// Only checkStrings reports this table when it cannot be read; the other readers take it through
// holdXml, which is silent, so the fault is not listed under several kinds.
const char kStrings[] = "strings.xml";

// Keys the game reads, and of those, the formats that take one int.
const char* const kStringKeys[] = {"windowtitle",   "pack_01",     "hud_frame_name", "deck_next_pass",
                                   "deck_finish",   "bonus_joker", "bonus_shuffle",  "bonus_undo",
                                   "bonus_money",   "bonus_instant_win"};
// Each of these is in kStringKeys too, so checkStrings can leave an absent one to its key test and
// look only at the format of those it finds.
const char* const kIntFormats[] = {"hud_frame_name", "bonus_joker", "bonus_shuffle", "bonus_undo", "bonus_money"};

// The size of a card on the table, pixels; two cards lie on each other when
// their rectangles overlap.
constexpr float kCardWidth = 80.0f;
constexpr float kCardHeight = 112.0f;

// How many whole numbers text holds, blank-separated; -1 when a piece is not one.
int countNumbers (const std::string& text)
{
    // Pieces are read as floats: "1.5 -2e1 3" gives 3, blank text gives 0, and "4px" gives -1
    // because the number does not end at a blank or at the end of the text.
    int count = 0;
    const char* p = text.c_str ();
    while (true)
    {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
            ++p;
        if (*p == '\0')
            return count;
        // strtof sets errno on a range error but does not clear it on success, so a value left by
        // an earlier call would make a good number fail.
        errno = 0;
        char* end = nullptr;
        const float value = std::strtof (p, &end);
        if (end == p || errno != 0 || !std::isfinite (value) || (*end != '\0' && *end != ' ' && *end != '\t'
                                                                  && *end != '\n' && *end != '\r'))
            return -1;
        ++count;
        p = end;
    }
}

// The conversions of a printf format, one letter each ("%%" is none).
std::string conversions (const std::string& format)
{
    // Flags, width, precision and length letters are skipped, so "%02d" gives "d", "%d: %s" gives
    // "ds" and "%d%%" gives "d". A format cut off after its '%' gives "?", which matches no real
    // conversion.
    std::string letters;
    for (size_t i = 0; i < format.size (); ++i)
    {
        if (format[i] != '%')
            continue;
        size_t j = i + 1;
        while (j < format.size () && std::string ("-+ #0123456789.lhzjt").find (format[j]) != std::string::npos)
            ++j;
        if (j < format.size () && format[j] != '%')
            letters += format[j];
        else if (j >= format.size ())
            letters += '?';
        // The scan goes on after the conversion letter. For "%%" this steps over the second sign,
        // which would otherwise be taken as the start of a new conversion.
        i = j;
    }
    return letters;
}

// A label's font: the description must be a font, the page a picture.
void checkLabelFont (CheckEngine& engine, CheckState& state, const pugi::xml_node& label, const std::string& settings)
{
    const std::string xml = label.attribute ("FONT").as_string ();
    if (pugi::xml_document* description = engine.acquireXml (state.report, "gameplay", xml, settings))
    {
        // The font is loaded only to see whether it can be, with an empty local page in place of
        // its picture. The page is declared first so that it outlives the font that was given its
        // address.
        ZS_TEXTURE page;
        ZCFont font;
        if (!font.load (description, &page, 0))
            state.report.bad ("gameplay", xml, "not a font with a page size");
    }
    // The picture is checked even when the description failed, so one run reports both problems of
    // a label.
    engine.acquireTexture (state.report, "gameplay", label.attribute ("FONT_TEXTURE").as_string (), settings);
}

void checkFlight (CheckState& state, const std::string& settings, const pugi::xml_node& node, const std::string& what)
{
    if (!node)
    {
        state.report.bad ("gameplay", settings, "no " + what);
        return;
    }
    gFlyParams params;
    params.load (node);
    // Written as a negated comparison so that a NaN time, for which every comparison is false, is
    // reported as well.
    if (!(params.getTime () > 0.0f))
        state.report.bad ("gameplay", settings, what + ": the flight time is not above 0");
}

// A whole decimal integer, as a score must be written.
bool isInteger (const pugi::xml_attribute& attribute)
{
    // The whole text must be used up: "12.5" stops at the point and fails. "3000000000" fails too,
    // through errno where long has 32 bits and through the INT_MAX test where it has 64. An absent
    // attribute reads as empty text and is refused.
    const std::string text = attribute.as_string ();
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol (text.c_str (), &end, 10);
    return attribute && !text.empty () && end != text.c_str () && *end == '\0' && errno == 0 && value >= INT_MIN
           && value <= INT_MAX;
}

// The texts of strings.xml by key, the first row of a key as the game shows
// it; empty when it does not read (the string kind reports that).
std::map<std::string, std::string> readStringTexts (CheckEngine& engine)
{
    std::map<std::string, std::string> texts;
    if (pugi::xml_document* document = engine.holdXml (kStrings))
    {
        ZCTextTable table;
        table.load (*document, 1, 2);
        for (const ZS_TEXT_ROW* row : table.rows)
            texts.emplace (row->key, row->value);
    }
    return texts;
}

// What the gameplay scores with: the multiplier, the points of a removal
// and the bonuses a removal draws.
void checkScoring (CheckEngine& engine, CheckState& state, const std::string& settings, const pugi::xml_node& process)
{
    auto bad = [&] (const std::string& why) { state.report.bad ("gameplay", settings, why); };
    // The multiplier's first level needs span(1) removals; at 0 or below it
    // has no level to reach.
    const pugi::xml_node multiplier = process.child ("multipler");
    // An absent attribute counts as 0 and so makes the product 0, which is reported below. With 3
    // and 2.5 the span is 7.5 and passes.
    const float span = multiplier.attribute ("action_to_multipler").as_float (0.0f)
                       * multiplier.attribute ("time_decrease").as_float (0.0f);
    // The negated comparison catches zero, negative values and NaN; isfinite is still needed for
    // infinity, which is above 0.
    if (!(span > 0.0f) || !std::isfinite (span))
        bad ("gameprocess/multipler: action_to_multipler x time_decrease, the first level's span, is not a number "
             "above 0");
    const pugi::xml_node score = process.child ("score");
    for (const char* key : {"no_special", "special_one", "special_two"})
        if (!isInteger (score.attribute (key)))
            bad (std::string ("gameprocess/score: ") + key + " is not an integer");

    // The draw takes the first bonus whose running sum of weights exceeds a
    // number in [0, 1]: a sum of 1 or less leaves draws without a bonus.
    const std::map<std::string, std::string> texts = readStringTexts (engine);
    // With weights 0.5, 0.25 and 0.25 the running sums are 0.5, 0.75 and 1, and a draw of exactly
    // 1 exceeds none of them. A last weight of 0.5 brings the sum to 1.25, and every draw finds a
    // bonus.
    float sum = 0.0f;
    int index = 0;
    for (pugi::xml_node bonus : process.child ("bonuses").children ())
    {
        // Comments and other nodes that are not elements are passed over before the index grows,
        // so the number in a message counts bonus elements from 1.
        if (bonus.type () != pugi::node_element)
            continue;
        const std::string what = "gameprocess/bonuses: bonus " + std::to_string (++index);
        const std::string type = bonus.attribute ("type").as_string ();
        const float weight = bonus.attribute ("probability").as_float (0.0f);
        if (type.empty ())
            bad (what + " has no type");
        // A weight that fails is reported by itself and kept out of the sum, since a NaN or an
        // infinity there would spoil the total for the good ones.
        if (!(weight > 0.0f) || !std::isfinite (weight))
            bad (what + ": the probability is not a number above 0");
        else
            sum += weight;
        // A counter bonus shows its text with the value it adds.
        if (type.rfind ("player_", 0) == 0)
        {
            const std::string key = bonus.attribute ("text").as_string ();
            const auto found = texts.find (key);
            // When strings.xml cannot be read the map is empty, and each counter bonus is then
            // reported here as well.
            if (found == texts.end ())
                bad (what + " (" + type + "): \"" + key + "\" is no key of strings.xml");
            else if (!ZEK::formatMatches (pugi::as_wide (found->second).c_str (), "d"))
                bad (what + " (" + type + "): \"" + key + "\" is not a text with one %d");
        }
    }
    if (!(sum > 1.0f))
    {
        char total[32];
        std::snprintf (total, sizeof total, "%g", double (sum));
        bad (std::string ("gameprocess/bonuses: the probabilities sum to ") + total + ", not above 1");
    }
}

// What checkLevelRules needs of one card element. x and y are the card's centre, a larger z lies
// higher, and under holds the ids listed below the card, where a repeated id counts once.
struct LevelCard
{
    int id;
    int z;
    float x, y;
    std::set<int> under;
};

// The passes through the stock ("numberOfReservePiles") a level of the data
// set allows: three; Pack02's levels are a bowling game's frames, a pass a
// ball: two, and three in the tenth frame, which may take a third ball.
int stockPasses (const std::string& folder, int position)
{
    // position counts from 1 within the pack, so only the tenth level of Pack02 gets 3 there; its
    // ninth gets 2.
    if (folder == "Pack02")
        return position == 10 ? 3 : 2;
    return 3;
}

// The rules of the data set's levels beyond levelcheck's own.
void checkLevelRules (CheckState& state, const std::string& folder, const std::string& name,
                      const pugi::xml_node& level, int position)
{
    auto bad = [&] (const std::string& why) { state.report.bad ("level", name, why); };
    // An absent levelNumber reads as 0, which no level can match because positions start at 1.
    if (level.attribute ("levelNumber").as_int (0) != position)
        bad ("levelNumber " + std::string (level.attribute ("levelNumber").as_string ()) + ", but it is level "
             + std::to_string (position) + " of its pack");
    std::vector<LevelCard> cards;
    std::set<int> layers;
    int special = 0;
    for (pugi::xml_node card = level.child ("card"); card; card = card.next_sibling ("card"))
    {
        LevelCard c {card.attribute ("id").as_int (0), card.attribute ("zLayer").as_int (0),
                     card.attribute ("x").as_float (0.0f), card.attribute ("y").as_float (0.0f), {}};
        for (pugi::xml_node under = card.child ("under"); under; under = under.next_sibling ("under"))
            c.under.insert (under.text ().as_int (0));
        if (card.attribute ("isSpecial").as_bool (false))
            ++special;
        // Half a card is 40 by 56 pixels, so these limits for the centre keep the whole card
        // within x 0 to 1024 and y 0 to 626.
        if (c.x < 40.0f || c.x > 984.0f || c.y < 56.0f || c.y > 570.0f)
            bad ("card " + std::to_string (c.id) + ": its centre lies outside x 40-984, y 56-570");
        layers.insert (c.z);
        cards.push_back (c);
    }
    const int count = int (cards.size ());
    if (count < 24 || count > 40)
        bad (std::to_string (count) + " cards, not 24-40");
    if (layers.size () < 2)
        bad ("the cards lie in one layer");
    if (special != 10)
        bad (std::to_string (special) + " special cards, not 10");
    const int bonus = level.attribute ("numberOfBonusCards").as_int (0);
    if (bonus < 2 || bonus > 3)
        bad ("numberOfBonusCards " + std::to_string (bonus) + ", not 2-3");
    const int stock = level.attribute ("numberOfCardsInStockPile").as_int (0);
    // The multiple of 4 is looked at only when the stock is within its range, which spares a
    // second message about the same number. For example, 30 cards with a stock of 18 make 48 and
    // pass, while a stock of 20 makes 50 and is reported.
    if (stock < 12 || stock > 24)
        bad ("a stock of " + std::to_string (stock) + ", not 12-24");
    else if ((count + stock) % 4 != 0)
        bad (std::to_string (count) + " cards and a stock of " + std::to_string (stock) + " are no multiple of 4");
    const int passes = stockPasses (folder, position);
    if (level.attribute ("numberOfReservePiles").as_int (0) != passes)
        bad ("numberOfReservePiles is not " + std::to_string (passes));

    // "under" must list exactly the cards of lower layers that the card's
    // rectangle meets (levelcheck already holds "over" to the mirror of it).
    for (const LevelCard& a : cards)
        for (const LevelCard& b : cards)
        {
            // A card is recognised by its address and not by its id, so two cards that share an id
            // are still compared with each other.
            if (&a == &b)
                continue;
            // Both comparisons are strict, so cards that only touch do not meet: on one row,
            // centres at x 100 and 179 overlap, and centres at 100 and 180 do not.
            const bool meet = std::fabs (a.x - b.x) < kCardWidth && std::fabs (a.y - b.y) < kCardHeight;
            const bool listed = a.under.count (b.id) != 0;
            const std::string pair = "card " + std::to_string (a.id) + " and card " + std::to_string (b.id);
            // The loops visit each pair in both orders. The id comparison makes this symmetric
            // problem appear once, while the branches below are about b lying under a and need
            // both orders. One order of a pair gives at most one message.
            if (meet && a.z == b.z && a.id < b.id)
                bad (pair + " meet on one layer");
            else if (meet && a.z > b.z && !listed)
                bad (pair + " meet, but " + std::to_string (b.id) + " is not under " + std::to_string (a.id));
            else if (listed && !meet)
                bad (pair + ": " + std::to_string (b.id) + " is listed under it but they do not meet");
            else if (listed && a.z <= b.z)
                bad (pair + ": " + std::to_string (b.id) + " is listed under it but lies on the same or a higher layer");
        }
}
}

// Editions may share a settings file, so the names go through a set and each file is checked once.
// The TEXT keys gathered here go into state.textKeys, which checkStrings reads, so this check has
// to run before that one.
void checkGameplay (CheckEngine& engine, CheckState& state)
{
    std::set<std::string> files;
    for (const CheckEdition& edition : state.editions)
        if (!edition.gameplaySettings.empty ())
            files.insert (edition.gameplaySettings);
    for (const std::string& settings : files)
    {
        pugi::xml_document* document = engine.acquireXml (state.report, "gameplay", settings);
        if (!document)
            continue;
        state.report.count ("gameplay");
        const pugi::xml_node root = document->document_element ();
        const pugi::xml_node board = root.child ("cards_board");
        checkFlight (state, settings, board.child ("fly_pair"), "cards_board/fly_pair");
        checkFlight (state, settings, board.child ("fly_all"), "cards_board/fly_all");
        const pugi::xml_node deck = root.child ("cards_deck");
        for (const char* pileName : {"deck", "slot", "abyss"})
        {
            const pugi::xml_node node = deck.child (pileName);
            const std::string what = std::string ("cards_deck/") + pileName;
            if (!node)
            {
                state.report.bad ("gameplay", settings, "no " + what);
                continue;
            }
            checkFlight (state, settings, node.child ("fly_property"), what + "/fly_property");
            gcPile pile (pileName);
            pile.load (node);
            // A pile that names no back texture is accepted; passing the empty name on would have
            // it reported as a problem.
            if (!pile.backSprite.textureName.empty ())
                engine.acquireTexture (state.report, "gameplay", pile.backSprite.textureName, settings);
        }
        const pugi::xml_node process = root.child ("gameprocess");
        const pugi::xml_node transform = process.child ("transform");
        // A missing transform has empty text and counts 0, and a piece that is no number makes the
        // count -1, so both end in the message below.
        const int numbers = countNumbers (transform.text ().as_string ());
        if (numbers != 12)
            state.report.bad ("gameplay", settings, "gameprocess/transform holds " + std::to_string (numbers)
                                                        + " numbers, not 12");
        checkScoring (engine, state, settings, process);
        // The leading "//" searches the whole document, wherever a label sits. An element with
        // only one of the two attributes is selected as well, and the absent one is then reported
        // as naming no description or no texture.
        for (pugi::xpath_node found : root.select_nodes ("//*[@FONT or @FONT_TEXTURE]"))
            checkLabelFont (engine, state, found.node (), settings);
        for (pugi::xpath_node found : root.select_nodes ("//*[@TEXT]"))
            state.textKeys.insert (found.node ().attribute ("TEXT").as_string ());
    }
}

// Compares each edition's template with a player as the program constructs it. It also needs
// state.faceIds and state.packs filled beforehand: with no packs in the state, the progress rules
// at the end check nothing.
void checkPlayer (CheckEngine& engine, CheckState& state)
{
    std::set<std::string> files;
    for (const CheckEdition& edition : state.editions)
        if (!edition.player.empty ())
            files.insert (edition.player);
    const gPlayer_Solitaire defaults;
    for (const std::string& file : files)
    {
        pugi::xml_document* document = engine.acquireXml (state.report, "player", file);
        if (!document)
            continue;
        state.report.count ("player");
        gPlayer_Solitaire player;
        if (!player.loadFromXml (document->first_child ()))
        {
            state.report.bad ("player", file, "the template does not load");
            continue;
        }
        if (!document->first_child ().child ("plist"))
            state.report.bad ("player", file, "no counters (\"plist\")");
        // This finds counters the template lacks, and the comparison of sizes further down finds
        // those it has in excess. Together they require the same set of keys as the default
        // player.
        for (const auto& [key, value] : defaults.properties.dict)
            if (!player.properties.has (key.c_str ()))
                state.report.bad ("player", file, "no counter \"" + key + "\"");
        for (const auto& [key, value] : player.properties.dict)
            if (value.type () != typeid (int))
                state.report.bad ("player", file, "counter \"" + key + "\" is not an integer");
        if (player.properties.dict.size () != defaults.properties.dict.size ())
            state.report.bad ("player", file, std::to_string (player.properties.dict.size ()) + " counters, not "
                                                  + std::to_string (defaults.properties.dict.size ()));
        if (player.getProperty ("player_slots_amount") < 1)
            state.report.bad ("player", file, "player_slots_amount is below 1");
        const int faces = player.getProperty ("player_faces_id");
        // Without any known faces there is nothing to compare with, and every id would be
        // reported, so the rule is skipped.
        if (!state.faceIds.empty () && !state.faceIds.count (faces))
            state.report.bad ("player", file, "player_faces_id " + std::to_string (faces) + " names no card faces");
        // A new player starts in the first pack in either difficulty; the
        // others open by play, but one the template lists must be playable.
        for (size_t i = 0; i < state.packs.size (); ++i)
            for (int difficulty : {0, 1})
            {
                const std::string& name = state.packs[i].name;
                // A null progress is a problem only for the first pack, in either list. A later
                // pack may be absent, but if it is present it must have an open level.
                gPackProgress* progress = player.findPackProgress (name, difficulty);
                const char* list = difficulty == 0 ? "packs_easy" : "packs_hard";
                if (!progress && i == 0)
                    state.report.bad ("player", file, "no progress for pack \"" + name + "\" in " + list);
                else if (progress && !progress->hasOpenLevel ())
                    state.report.bad ("player", file, "pack \"" + name + "\" has no open level in " + list);
            }
    }
}

// The winning scores are held against pack.maxScore, to which checkLevels adds the special cards
// it counts, so checkLevels must have run first. Five levels with 10 special cards each allow
// scores from 1 to 50.
void checkPacks (CheckEngine& engine, CheckState& state)
{
    std::set<std::string> names;
    for (const CheckPack& pack : state.packs)
    {
        const std::string description = pack.folder + " Description.xml";
        pugi::xml_document* document = engine.acquireXml (state.report, "pack", description);
        if (!document)
            continue;
        state.report.count ("pack");
        const pugi::xml_node element = document->document_element ().child ("pack");
        if (!element)
        {
            state.report.bad ("pack", description, "no \"pack\" element");
            continue;
        }
        // Only real names enter the set, so two packs without a name each get the message about
        // the missing name and not one about a duplicate.
        if (pack.name.empty ())
            state.report.bad ("pack", description, "the pack has no name");
        else if (!names.insert (pack.name).second)
            state.report.bad ("pack", description, "pack name \"" + pack.name + "\" is taken by an earlier pack");
        for (const auto& [key, score] : {std::pair {"score_2_win", pack.scoreToWin},
                                         std::pair {"score_2_win_mobile", pack.scoreToWinMobile}})
            if (score <= 0 || score > pack.maxScore)
                state.report.bad ("pack", description, std::string (key) + " " + std::to_string (score)
                                                           + " is not in 1.." + std::to_string (pack.maxScore)
                                                           + ", the special cards of its levels");
        engine.acquireTexture (state.report, "pack", element.attribute ("background").as_string (), description);
        // Text with a piece that is no number counts -1 and is reported here along with a wrong
        // amount.
        if (countNumbers (element.attribute ("size").as_string ()) != 2)
            state.report.bad ("pack", description, "size is not two numbers");
        if (pack.levels.empty ())
            state.report.bad ("pack", description, "no levels");
        // The level list shows one cell per level: a cell short is a level no
        // player can start.
        if (pack.cells != int (pack.levels.size ()))
            state.report.bad ("pack", description, std::to_string (pack.cells) + " level cells for "
                                                       + std::to_string (pack.levels.size ()) + " levels");
    }
}

void checkLevels (CheckEngine& engine, CheckState& state)
{
    // Each variant an edition plays, with that edition's settings.
    std::map<bool, pugi::xml_node> variants;
    // The map has at most two entries, chain and pairs. The first edition of a variant supplies
    // its settings; if they cannot be read, the entry keeps an empty node and the variant is still
    // played.
    for (const CheckEdition& edition : state.editions)
        if (!variants.count (edition.chain))
        {
            pugi::xml_node root;
            if (pugi::xml_document* settings = engine.holdXml (edition.gameplaySettings))
                root = settings->document_element ();
            variants[edition.chain] = root;
        }
    // These properties are reached through the shared gcServices, so the flag is set before the
    // first driver starts and holds for every level and variant below.
    gcServices::getEditionProperties ()->setBool ("bowling", false);

    for (CheckPack& pack : state.packs)
        for (size_t i = 0; i < pack.levels.size (); ++i)
        {
            const std::string name = pack.folder + " " + pack.levels[i];
            pugi::xml_document* document = engine.acquireXml (state.report, "level", name);
            if (!document)
                continue;
            state.report.count ("level");
            const pugi::xml_node level = document->document_element ();
            if (std::string (level.name ()) != "level")
            {
                state.report.bad ("level", name, "the root element is not \"level\"");
                continue;
            }
            // Counted before the rules are applied, so a level that breaks one still adds to its
            // pack's total. A level that could not be read, or has another root element, was
            // skipped above and adds nothing.
            for (pugi::xml_node card = level.child ("card"); card; card = card.next_sibling ("card"))
                if (card.attribute ("isSpecial").as_bool (false))
                    ++pack.maxScore;
            for (const std::string& warning : levelWarnings (level))
                state.report.bad ("level", name, warning);
            checkLevelRules (state, pack.folder, name, level, int (i) + 1);
            // Each variant gets a driver of its own, so no board state passes from one run to the
            // next. A negative result of settle means the cards did not come to rest.
            for (const auto& [chain, settings] : variants)
            {
                gcBoardDriver driver (chain);
                // An empty node means the settings were not read; the driver is then given null
                // and not a pointer to an empty node.
                driver.start (level, settings ? &settings : nullptr);
                if (driver.settle () < 0)
                    state.report.bad ("level", name,
                                      std::string ("the cards do not land (") + (chain ? "chain" : "pairs") + " variant)");
            }
        }
}

// The result separates a table that could not be read from one without rows. Keys are added to
// those already in the set, and nothing is reported.
bool readStringKeys (CheckEngine& engine, std::set<std::string>& keys)
{
    pugi::xml_document* document = engine.holdXml (kStrings);
    if (!document)
        return false;
    ZCTextTable table;
    table.load (*document, 1, 2);
    for (const ZS_TEXT_ROW* row : table.rows)
        keys.insert (row->key);
    return true;
}

// Draws on what other checks leave in the state: the pack names, the TEXT keys gathered by
// checkGameplay and the loaded fonts. It must run after they are filled, or keys and glyphs go
// unchecked.
void checkStrings (CheckEngine& engine, CheckState& state)
{
    pugi::xml_document* document = engine.acquireXml (state.report, "string", kStrings);
    if (!document)
        return;
    ZCTextTable table;
    table.load (*document, 1, 2);
    // The map keeps pointers taken from table.rows, so the table has to live as long as the map is
    // used.
    std::map<std::string, const ZS_TEXT_ROW*> byKey;
    for (const ZS_TEXT_ROW* row : table.rows)
        byKey.emplace (row->key, row); // the first row of a key is the one the game shows

    // One set joins the fixed keys, the pack names and the settings' keys, so a key wanted from
    // several sides is reported missing once.
    std::set<std::string> keys (std::begin (kStringKeys), std::end (kStringKeys));
    for (const CheckPack& pack : state.packs)
        if (!pack.name.empty ())
            keys.insert (pack.name);
    keys.insert (state.textKeys.begin (), state.textKeys.end ());
    for (const std::string& key : keys)
        if (!byKey.count (key))
            state.report.bad ("string", kStrings, "no key \"" + key + "\"");
    for (const char* key : kIntFormats)
        if (auto found = byKey.find (key); found != byKey.end () && conversions (found->second->value) != "d")
            state.report.bad ("string", kStrings, std::string ("\"") + key + "\" is not a text with one %d");

    // Any text may be drawn in any font.
    for (const auto& [key, row] : byKey)
    {
        state.report.count ("string");
        const std::wstring text = pugi::as_wide (row->value);
        std::map<unsigned, std::string> lacking; // code point -> the fonts without it
        // Problems are grouped by character: one that two fonts lack gives a single line naming
        // both. A font that did not load is left out, as it can tell nothing about its glyphs.
        for (const auto& [fontName, font] : state.fonts.fonts)
            if (font->loaded)
                for (unsigned code : missingGlyphs (*font, text))
                    lacking[code] += (lacking[code].empty () ? "" : ", ") + fontName;
        for (const auto& [code, fonts] : lacking)
        {
            char point[16];
            // Padded to at least four hexadecimal digits, so code 0xE9 is shown as U+00E9. Even
            // eight digits fit the buffer, with the prefix and the closing null.
            std::snprintf (point, sizeof point, "U+%04X", code);
            state.report.bad ("string", kStrings, "\"" + key + "\": " + point + " has no glyph in " + fonts);
        }
    }
}
