// players_save: inspects and writes the players' save file.
//
//   players_save dump FOLDER               FOLDER/players.save as one XML document
//   players_save build XMLFILE FOLDER      such a document into FOLDER/players.save
//   players_save scores FOLDER [--bowling] one line per pack record and its total
//
// The document: root "players" with the attribute "current" (absent without a
// current player) and one "player" child per profile in list order, each in
// the profile's XML form. Scores print name, TAB, 0 (easy) or 1 (hard), TAB,
// pack name, TAB, total; --bowling scores as an edition with "bowling" does.
//
// Exit status: 0 success, 1 failure (a message on stderr), 2 wrong usage.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include <pugixml.hpp>

#include "game/app/services.h"
#include "game/cards/player_list.h"
#include "game/cards/player_solitaire.h"
#include "tools/common/tool_cli.h"

namespace
{
const char* const kTool = "players_save";
const char* const kUsage =
    "usage: players_save dump FOLDER\n"
    "       players_save build XMLFILE FOLDER\n"
    "       players_save scores FOLDER [--bowling]\n";

std::string saveFile (const std::string& folder)
{
    return folder + (folder.empty () || folder.back () == '/' ? "" : "/") + "players.save";
}

int loadList (ZCPlayerList& list, const std::string& folder)
{
    if (!list.load (folder, ""))
    {
        std::error_code error;
        const bool exists = std::filesystem::exists (saveFile (folder), error);
        return ZEK::toolFail (kTool, saveFile (folder), exists ? "damaged or unreadable" : "missing");
    }
    return ZEK::kToolSuccess;
}

int dump (const std::string& folder)
{
    ZCPlayerList list;
    if (int status = loadList (list, folder))
        return status;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child ("players");
    if (list.current)
        root.append_attribute ("current") = list.current->getNameUtf8 ().c_str ();
    for (const ZCPlayer* player : list.players)
        player->saveToXml (root.append_child ("player"));
    doc.save (std::cout, "\t", pugi::format_default, pugi::encoding_utf8);
    return std::cout.flush () ? ZEK::kToolSuccess : ZEK::toolFail (kTool, "stdout", "cannot be written");
}

int build (const std::string& xmlFile, const std::string& folder)
{
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_file (xmlFile.c_str ());
    if (!parsed)
        return ZEK::toolFail (kTool, xmlFile, parsed.description ());
    pugi::xml_node root = doc.document_element ();
    if (std::strcmp (root.name (), "players") != 0)
        return ZEK::toolFail (kTool, xmlFile, "the root element is not \"players\"");
    ZCPlayerList list;
    int index = 0;
    for (pugi::xml_node node = root.child ("player"); node; node = node.next_sibling ("player"), ++index)
    {
        auto* player = new gPlayer_Solitaire;
        if (!player->loadFromXml (node))
        {
            delete player;
            return ZEK::toolFail (kTool, xmlFile, "player " + std::to_string (index) + " does not load");
        }
        if (!list.addPlayer (player))
        {
            std::cerr << kTool << ": " << xmlFile << ": warning: player " << index << " (\""
                      << player->getNameUtf8 () << "\") skipped: the name is taken\n";
            delete player;
        }
    }
    if (pugi::xml_attribute current = root.attribute ("current"))
        if (!list.selectPlayerByName (pugi::as_wide (current.as_string ())))
            return ZEK::toolFail (kTool, xmlFile, std::string ("no player named \"") + current.as_string () + "\"");
    if (!list.save (folder))
        return ZEK::toolFail (kTool, saveFile (folder), "cannot be written");
    return ZEK::kToolSuccess;
}

int scores (const std::string& folder, bool bowling)
{
    if (bowling)
        gcServices::getEditionProperties ()->setBool ("bowling", true);
    ZCPlayerList list;
    if (int status = loadList (list, folder))
        return status;
    for (ZCPlayer* base : list.players)
    {
        auto* player = dynamic_cast<gPlayer_Solitaire*> (base);
        if (!player)
            continue;
        for (int d = 0; d < 2; ++d)
            for (const gPackProgress& pack : player->getPackList (d))
                std::cout << player->getNameUtf8 () << '\t' << d << '\t' << pack.name << '\t' << pack.getTotalScore () << '\n';
    }
    return std::cout.flush () ? ZEK::kToolSuccess : ZEK::toolFail (kTool, "stdout", "cannot be written");
}
}

int main (int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "dump" && argc == 3)
        return dump (argv[2]);
    if (command == "build" && argc == 4)
        return build (argv[2], argv[3]);
    if (command == "scores" && (argc == 3 || (argc == 4 && std::strcmp (argv[3], "--bowling") == 0)))
        return scores (argv[2], argc == 4);
    return ZEK::toolUsage (kUsage);
}
