// levelcheck: lays one level file out as the game does, with no display and
// no sound, plays the given moves and prints the state of every card and pile.
//
//   levelcheck [--chain] [--bowling] [--slots N] [--seed N] [--settings FILE] [--moves LIST] LEVEL
//   levelcheck --gameplay --settings FILE [--player FILE | --no-player] [other options] [--moves LIST] LEVEL
//
// Moves, comma-separated, each run through the undo stack as the gameplay
// does (they go on after the level has ended):
//   rA:B  remove the pair of cards with ids A and B
//   cA    remove card A onto the chain
//   t     take from the stock ("level_take_from_add_deck")
//   u     undo the newest move
//
// --gameplay: the game's gameplay controller plays the level, with the
// settings FILE as the edition's "gameplay_settings" (both files copied into
// a temporary resources folder), its saves going to
// $XDG_DATA_HOME/levelcheck/gameplay/. The current player, "player", is the
// player XML FILE (the template's form), none with --no-player, else one
// with the default counters; --slots sets its slot count. Moves:
//   kA      click card A (the pointer at its centre)
//   t, u    the actions "level_take_from_add_deck", "level_undo"
//   a:TEXT  the action TEXT (to the next comma)
//   fN      N frames of 1/60 s
//   rA:B    the deck's choice of the pair A, B
//   cA      the deck's match of card A onto the chain
// Every move but fN is followed by frames until no card flies (one while
// the level is paused), then a "step" line. At the end the state lines, the
// player's counters ("player") and the score history ("history").
//
// Warnings about the level's data go to stderr. Exit 0 done, 1 level,
// settings or player file unreadable (or the root is not "level", or not
// "player"), or the level does not start, 2 usage, 3 the flights did not end.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/random.h"
#include "game/app/game.h"
#include "game/app/services.h"
#include "game/cards/card.h"
#include "game/cards/game_commands.h"
#include "game/testing/board_driver.h"
#include "game/testing/gameplay_driver.h"
#include "game/testing/temporary_resources.h"
#include "tools/levelcheck/level_report.h"

namespace
{
struct Options
{
    bool chain = false;
    bool bowling = false;
    int slots = 2;
    bool slotsGiven = false;
    bool seeded = false;
    unsigned seed = 0;
    const char* settings = nullptr;
    std::vector<gGameplayMove> moves;
    const char* level = nullptr;
    bool gameplay = false;
    const char* player = nullptr;
    bool noPlayer = false;
};

int usage (const char* why)
{
    std::fprintf (stderr,
                  "levelcheck: %s\nusage: levelcheck [--chain] [--bowling] [--slots N] [--seed N] [--settings FILE] "
                  "[--moves LIST] LEVEL\n"
                  "       levelcheck --gameplay --settings FILE [--player FILE | --no-player] [other options] "
                  "[--moves LIST] LEVEL\n",
                  why);
    return 2;
}

// The whole file; false when it cannot be read.
bool readFile (const char* path, std::string& bytes)
{
    std::ifstream in (path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char> ());
    return !in.bad ();
}

// The level file and the settings file (when given), as bytes and parsed.
struct Inputs
{
    std::string levelBytes;
    std::string settingsBytes;
    pugi::xml_document levelDocument;
    pugi::xml_document settingsDocument;
    pugi::xml_node level;
};

// 0, with the level's data warnings on stderr; 1 when a file cannot be read
// or parsed, or the level's root is not "level".
int readInputs (const Options& options, Inputs& inputs)
{
    if (!readFile (options.level, inputs.levelBytes)
        || !inputs.levelDocument.load_buffer (inputs.levelBytes.data (), inputs.levelBytes.size ()))
    {
        std::fprintf (stderr, "levelcheck: %s: cannot read or parse the level file\n", options.level);
        return 1;
    }
    inputs.level = inputs.levelDocument.document_element ();
    if (std::strcmp (inputs.level.name (), "level") != 0)
    {
        std::fprintf (stderr, "levelcheck: %s: the root element is not \"level\"\n", options.level);
        return 1;
    }
    if (options.settings != nullptr
        && (!readFile (options.settings, inputs.settingsBytes)
            || !inputs.settingsDocument.load_buffer (inputs.settingsBytes.data (), inputs.settingsBytes.size ())))
    {
        std::fprintf (stderr, "levelcheck: %s: cannot read or parse the settings file\n", options.settings);
        return 1;
    }
    for (const std::string& warning : levelWarnings (inputs.level))
        std::fprintf (stderr, "warning: %s\n", warning.c_str ());
    return 0;
}

int run (const Options& options)
{
    Inputs inputs;
    if (int status = readInputs (options, inputs))
        return status;
    const pugi::xml_node level = inputs.level;
    const pugi::xml_document& settingsDocument = inputs.settingsDocument;

    if (options.seeded)
    {
        std::srand (options.seed);
        ZCRandom::instance ()->setSeed (options.seed);
    }
    gcServices::getEditionProperties ()->setBool ("bowling", options.bowling);
    gcBoardDriver driver (options.chain);
    driver.player.setProperty ("player_slots_amount", options.slots);
    const pugi::xml_node settingsRoot = settingsDocument.document_element ();
    driver.start (level, options.settings ? &settingsRoot : nullptr);
    if (driver.settle () < 0)
    {
        std::fprintf (stderr, "levelcheck: the cards did not land\n");
        return 3;
    }
    gcBoard& board = *driver.board;
    for (const gGameplayMove& move : options.moves)
    {
        gcCard* a = board.deck.findCard (move.first);
        gcCard* b = board.deck.findCard (move.second);
        if ((move.kind == 'r' && (a == nullptr || b == nullptr)) || (move.kind == 'c' && a == nullptr))
            return usage (("move " + move.written + " names no card").c_str ());
        // The gameplay asks whether the board is busy before each command;
        // that also settles the flight group that ended.
        board.isBusy ();
        if (move.kind == 't')
            gcGame::doAction ("level_take_from_add_deck");
        else if (move.kind == 'u')
            driver.undo ();
        else if (move.kind == 'c')
            driver.execute (new ktCommand_RemoveChain (&board.deck, a));
        else
            driver.execute (new ktCommand_RemovePair (&board.deck, a, b));
        if (driver.settle () < 0)
        {
            std::fprintf (stderr, "levelcheck: the cards of move %s did not land\n", move.written.c_str ());
            return 3;
        }
    }
    printLevelState (stdout, driver, level, options.chain);
    return 0;
}

// The resource names of the copied files.
constexpr const char* kLevelResource = "level.xml";
constexpr const char* kSettingsResource = "gameplay_settings.xml";
// No renderer, no faces texture: the cards get the data set's cell size, so
// that the pointer finds them where the game's player would.
constexpr float kCardWidth = 80.0f;
constexpr float kCardHeight = 112.0f;

int runGameplay (const Options& options)
{
    // Everything is read before the file layer changes into the temporary
    // folder: the paths may be relative.
    Inputs inputs;
    if (int status = readInputs (options, inputs))
        return status;
    const pugi::xml_node level = inputs.level;
    std::unique_ptr<gPlayer_Solitaire> player;
    if (!options.noPlayer)
        player = std::make_unique<gPlayer_Solitaire> ();
    if (options.player != nullptr)
    {
        pugi::xml_document playerDocument;
        const pugi::xml_node root = playerDocument.load_file (options.player) ? playerDocument.document_element ()
                                                                                : pugi::xml_node ();
        if (std::strcmp (root.name (), "player") != 0 || !player->loadFromXml (root))
        {
            std::fprintf (stderr, "levelcheck: %s: cannot read or parse the player file, or it holds no player\n",
                          options.player);
            return 1;
        }
    }
    if (player && options.slotsGiven)
        player->setProperty ("player_slots_amount", options.slots);

    gcTemporaryResources resources ("levelcheck_");
    std::string error;
    if (!resources.add (kLevelResource, inputs.levelBytes) || !resources.add (kSettingsResource, inputs.settingsBytes)
        || !resources.enter (error))
    {
        std::fprintf (stderr, "levelcheck: the temporary resources folder: %s\n",
                      error.empty () ? "cannot be written" : error.c_str ());
        return 1;
    }
    if (options.seeded)
    {
        std::srand (options.seed);
        ZCRandom::instance ()->setSeed (options.seed);
    }
    ZEK::gPlist& edition = *gcServices::getEditionProperties ();
    edition.setBool ("bowling", options.bowling);
    edition.setString ("company", "levelcheck");
    edition.setString ("product", "gameplay");
    edition.setString ("gameplay_settings", kSettingsResource);

    gcGameplayDriver driver (options.chain, true);
    driver.setPlayer (std::move (player));
    driver.game->getCardSheet ()->cellSize.set (kCardWidth, kCardHeight);
    if (!driver.start (kLevelResource))
    {
        std::fprintf (stderr, "levelcheck: the gameplay does not start the level\n");
        return 1;
    }
    if (driver.settle () < 0)
    {
        std::fprintf (stderr, "levelcheck: the cards did not land\n");
        return 3;
    }
    int n = 0;
    for (const gGameplayMove& move : options.moves)
    {
        const int frames = driver.play (move);
        if (frames == gcGameplayDriver::kNoCard)
            return usage (("move " + move.written + " names no card").c_str ());
        if (frames < 0)
        {
            std::fprintf (stderr, "levelcheck: the cards of move %s did not land\n", move.written.c_str ());
            return 3;
        }
        printGameplayStep (stdout, ++n, frames, *driver.gameplay, move);
    }
    printLevelState (stdout, driver.board (), level, options.chain, driver.ended);
    printGameplayResult (stdout, *driver.gameplay);
    return 0;
}
}

int main (int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--chain")
            options.chain = true;
        else if (arg == "--bowling")
            options.bowling = true;
        else if (arg == "--gameplay")
            options.gameplay = true;
        else if (arg == "--no-player")
            options.noPlayer = true;
        else if (arg == "--seed" || arg == "--settings" || arg == "--moves" || arg == "--slots" || arg == "--player")
        {
            if (i + 1 >= argc)
                return usage ((arg + " needs a value").c_str ());
            const char* value = argv[++i];
            long long seed = 0;
            if (arg == "--seed")
            {
                if (!parseWholeNumber (value, 0, UINT_MAX, seed))
                    return usage ("--seed needs a whole number 0..4294967295");
                options.seeded = true;
                options.seed = unsigned (seed);
            }
            else if (arg == "--slots")
            {
                long long slots = 0;
                if (!parseWholeNumber (value, 0, 64, slots))
                    return usage ("--slots needs a whole number 0..64");
                options.slots = int (slots);
                options.slotsGiven = true;
            }
            else if (arg == "--settings")
                options.settings = value;
            else if (arg == "--player")
                options.player = value;
            else if (!parseGameplayMoves (value, options.moves))
                return usage ((std::string ("bad move list \"") + value + "\"").c_str ());
        }
        else if (arg.size () > 1 && arg[0] == '-')
            return usage (("unknown option " + arg).c_str ());
        else if (options.level != nullptr)
            return usage ("more than one level file");
        else
            options.level = argv[i];
    }
    if (options.level == nullptr)
        return usage ("no level file");
    if (!options.gameplay)
    {
        if (options.player != nullptr || options.noPlayer)
            return usage ("--player and --no-player need --gameplay");
        for (const gGameplayMove& move : options.moves)
            if (std::strchr ("rctu", move.kind) == nullptr)
                return usage (("move " + move.written + " needs --gameplay").c_str ());
        return run (options);
    }
    if (options.settings == nullptr)
        return usage ("--gameplay needs --settings");
    if (options.player != nullptr && options.noPlayer)
        return usage ("--player and --no-player together");
    return runGameplay (options);
}
