// dataset_tool packs: the level-pack catalogue loaded as the game loads it,
// what each pack and level gives, the current player's standing in them, and
// what stays mounted once the catalogue is cleared.
//
// stdout, in this order:
//   pack  index folder name levels cells max win win_plain win_mobile size numbers background
//         per pack; cells the level pages' items, win the score to win in
//         this edition, win_plain / win_mobile the description's two
//   level pack index file special      per level of that pack (pack: its index)
//   folder name                        per folder the descriptions list
//   progress pack easy hard            with --players, per pack: the score
//                                      still missing in each list
//   won easy hard                      with --players: every pack won
//   catalogue packs levels left        after clearing: what was loaded, and
//                                      how many of its groups stay mounted
#include "tools/dataset_tool/packs_verb.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/io/repository.h"
#include "game/screens/level_pages.h"
#include "game/app/services.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/player_list.h"
#include "game/cards/player_solitaire.h"
#include "tools/common/tool_cli.h"
#include "tools/dataset_tool/verb_setup.h"

namespace
{
constexpr const char* kTool = "dataset_tool packs";

const char kUsage[] =
    "usage: dataset_tool packs DIR [--inapp TEXT] [--players FOLDER] [--password TEXT] [--edition NAME]\n";

struct Arguments
{
    VerbOptions verb;
    std::string inapp;
    bool inappGiven = false;
    std::string players; // as given; empty: none
};

bool parseArguments (int argc, char** argv, Arguments& args)
{
    std::vector<std::string> rest (argv, argv + argc);
    if (!takeVerbOptions (rest, args.verb))
        return false;
    std::vector<std::string> operands;
    for (size_t i = 0; i < rest.size (); ++i)
    {
        if (rest[i] == "--inapp")
        {
            // An empty text is a value of its own: the edition without in-app purchases.
            if (args.inappGiven || i + 1 >= rest.size ())
                return false;
            args.inappGiven = true;
            args.inapp = rest[++i];
        }
        else if (rest[i] == "--players")
        {
            if (!args.players.empty () || i + 1 >= rest.size () || rest[i + 1].empty ())
                return false;
            args.players = rest[++i];
        }
        else if (rest[i].size () > 1 && rest[i][0] == '-')
            return false;
        else
            operands.push_back (rest[i]);
    }
    if (operands.size () != 1 || operands[0].empty ())
        return false;
    args.verb.dir = operands[0];
    return true;
}

// How many of names are mounted groups.
int countMounted (const ZCResourceRepository& repository, const std::vector<std::string>& names)
{
    int count = 0;
    for (const ZCResourceGroup* group : repository.groups)
        if (std::find (names.begin (), names.end (), group->name) != names.end ())
            ++count;
    return count;
}

// The services' current player and catalogue, for as long as the run lasts.
struct ServicesScope
{
    ServicesScope (gPlayer_Solitaire* player, gcPackCatalogue* catalogue)
    {
        gcServices::setCurrentPlayer (player);
        gcServices::setPackCatalogue (catalogue);
    }
    ~ServicesScope ()
    {
        gcServices::setCurrentPlayer (nullptr);
        gcServices::setPackCatalogue (nullptr);
    }
    ServicesScope (const ServicesScope&) = delete;
    ServicesScope& operator= (const ServicesScope&) = delete;
};

int run (const Arguments& args)
{
    VerbSession session;
    if (const int status = session.open (kTool, args.verb))
        return status;
    if (args.inappGiven)
        gcServices::getEditionProperties ()->setString ("inapp", args.inapp.c_str ());

    ZCPlayerList players;
    if (!args.players.empty ())
    {
        const std::string folder = session.outsidePath (args.players);
        if (!players.load (folder, ""))
            return ZEK::toolFail (kTool, folder + "/players.save", "missing, unreadable or damaged");
    }
    gcPackCatalogue catalogue;
    const ServicesScope scope (dynamic_cast<gPlayer_Solitaire*> (players.current), &catalogue);

    catalogue.load ();
    std::vector<std::string> groups; // the catalogue's own: the packs and the folders they list
    int levels = 0;
    for (gcPack* pack : catalogue.packs)
    {
        groups.push_back (pack->getFolder ());
        levels += pack->getLevelCount ();
        VerbLine ("pack")
            .number ("index", pack->getIndex ())
            .text ("folder", pack->getFolder ())
            .text ("name", pack->getName ())
            .number ("levels", pack->getLevelCount ())
            .number ("cells", static_cast<long long> (pack->getLevelPages ()->getItems ().size ()))
            .number ("max", pack->getMaxScore ())
            .number ("win", pack->getScoreToWin ())
            .number ("win_plain", pack->scoreToWin)
            .number ("win_mobile", pack->scoreToWinMobile)
            .size ("size", pack->getSize ().x, pack->getSize ().y)
            .flag ("numbers", pack->getShowLevelNumber ())
            .text ("background", pack->getBackground ());
        for (int i = 0; i < pack->getLevelCount (); ++i)
            VerbLine ("level")
                .number ("pack", pack->getIndex ())
                .number ("index", i)
                .text ("file", pack->getLevel (i)->file)
                .number ("special", pack->getLevel (i)->specialCards);
    }
    for (const std::string& folder : catalogue.resourceFolders)
    {
        groups.push_back (folder);
        VerbLine ("folder").text ("name", folder);
    }
    if (!args.players.empty ())
    {
        for (gcPack* pack : catalogue.packs)
            VerbLine ("progress")
                .number ("pack", pack->getIndex ())
                .number ("easy", catalogue.getMissingScore (pack->getName (), 0))
                .number ("hard", catalogue.getMissingScore (pack->getName (), 1));
        VerbLine ("won").flag ("easy", catalogue.areAllPacksWon (0)).flag ("hard", catalogue.areAllPacksWon (1));
    }

    const long long packCount = static_cast<long long> (catalogue.packs.size ());
    catalogue.clear ();
    VerbLine ("catalogue").number ("packs", packCount).number ("levels", levels).number ("left", countMounted (*session.engine.repository, groups));
    return ZEK::kToolSuccess;
}
}

int runPacks (int argc, char** argv)
{
    Arguments args;
    if (!parseArguments (argc, argv, args))
        return ZEK::toolUsage (kUsage);
    // The readers raise on some damage (a value of the wrong kind in a
    // list): reported, never a crash.
    return ZEK::runGuarded (kTool, args.verb.dir.c_str (), [&args] { return run (args); });
}
