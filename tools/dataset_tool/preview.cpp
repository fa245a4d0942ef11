#include "tools/dataset_tool/preview.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <pugixml.hpp>

#include "engine/data/text_table.h"
#include "engine/io/file_system.h"
#include "engine/media/font_library.h"
#include "engine/media/renderer.h"
#include "engine/media/sprite.h"
#include "game/app/services.h"
#include "game/hud/hud_manager.h"
#include "game/testing/gameplay_driver.h"
#include "tools/common/headless/frame_image.h"
#include "tools/common/headless/game_resources.h"
#include "tools/common/headless/gl_renderer.h"
#include "tools/common/headless/repository_scope.h"
#include "tools/common/headless/xml_resource.h"
#include "tools/common/tool_cli.h"
#include "tools/levelcheck/level_report.h"

namespace
{
constexpr const char* kTool = "dataset_tool preview";
constexpr int kMaxSettleFrames = 6000;
constexpr int kNoContext = 3;

const char kUsage[] = "usage: dataset_tool preview DIR LEVEL OUT [--edition NAME] [--moves LIST]\n";
const char kEffects[] = "data/share/fx fx.xml";
const char kFonts[] = "data/share/font fonts.xml";

struct Arguments
{
    std::string dir;
    std::string level;   // a resource name: "PackNN file.xml"
    std::string out;
    std::string edition; // empty: game.plist's
    bool played = false; // --moves given
    std::vector<gGameplayMove> moves;
};

// False for anything but three operands, at most one --edition NAME and at
// most one --moves LIST of moves.
bool parseArguments (int argc, char** argv, Arguments& args)
{
    std::vector<std::string> operands;
    bool editionGiven = false;
    for (int i = 0; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--edition")
        {
            if (editionGiven || i + 1 >= argc || argv[i + 1][0] == '\0')
                return false;
            editionGiven = true;
            args.edition = argv[++i];
        }
        else if (arg == "--moves")
        {
            if (args.played || i + 1 >= argc || !parseGameplayMoves (argv[i + 1], args.moves))
                return false;
            args.played = true;
            ++i;
        }
        else if (arg.size () > 1 && arg[0] == '-')
            return false;
        else
            operands.push_back (arg);
    }
    if (operands.size () != 3)
        return false;
    args.dir = operands[0];
    args.level = operands[1];
    args.out = operands[2];
    return !args.dir.empty () && !args.level.empty () && !args.out.empty ();
}

int fail (const std::string& what)
{
    std::fprintf (stderr, "%s: %s\n", kTool, what.c_str ());
    return ZEK::kToolFailure;
}

// The template stands for the new player: its counters, and its faces and
// back on the sheet.
bool dressSheet (gPlayer_Solitaire& player, const pugi::xml_node& playerTemplate, const std::string& playerName,
                 ZCRenderer& renderer, gcCardSheet& sheet, std::string& error)
{
    if (!player.loadFromXml (playerTemplate))
    {
        error = playerName + ": not a player";
        return false;
    }
    const int facesId = player.getProperty ("player_faces_id");
    player.loadFacesTexture ();
    if (player.getFacesTexture () == nullptr || player.getFacesTexture () == renderer.getDefaultTexture ())
    {
        error = "the card faces of id " + std::to_string (facesId) + " (\"" + gcServices::getCardFacesFile (facesId)
                + "\") do not load";
        return false;
    }
    sheet.setTexture (player.getFacesTexture ());
    sheet.setBackStyle (player.getProperty ("player_back_id"));
    return true;
}

// One frame drawn by draw, read back and written to outPath (named out).
int writePicture (ZCRenderer& renderer, const std::string& out, const std::string& outPath,
                  const std::function<void ()>& draw)
{
    std::vector<uint32_t> frame (size_t (kFrameWidth) * kFrameHeight);
    if (renderer.beginFrame () != 1)
        return fail ("no frame to draw in");
    draw ();
    renderer.flush ();
    const bool captured = renderer.getDevice ()->captureFrame (frame.data (), kFrameWidth, kFrameHeight);
    renderer.endFrame ();
    if (!captured)
        return fail ("the frame cannot be read back");
    if (!writeFrameImage (outPath, frame, kFrameWidth, kFrameHeight))
        return fail (out + ": cannot be written");
    return ZEK::kToolSuccess;
}

// Frames until every open HUD window has finished its show; false when one
// still moves after maxFrames.
bool finishHudShow (gcGameplayDriver& driver, int maxFrames)
{
    const gcHUDManager* hud = driver.gameplay->getHud ();
    for (int frames = 0;; ++frames)
    {
        bool moving = false;
        for (const ZCWindow* window : hud->getOpenWindows ())
            moving = moving || window->inTransition;
        if (!moving)
            return true;
        if (frames >= maxFrames)
            return false;
        driver.frame ();
    }
}

// The gameplay lays the level out, shows its HUD and plays the moves, a
// step line each; the picture shows where they left it: the pack's
// background, the board, the HUD and the score popups. The player is the
// edition's template; it is saved nowhere (no player list reaches the
// services), so that a preview never writes over a real player's save file.
int play (const Arguments& args, ZCRenderer& renderer, const std::string& outPath, const ZEK::G_SPRITE& background,
          bool chain, const pugi::xml_node& level, const std::string& playerName, const pugi::xml_node& playerTemplate)
{
    // The HUD prints its numbers in the library's fonts, which it looks up
    // while the gameplay reads the HUD's descriptions.
    ZCFontLibrary fonts;
    {
        XmlResource list (kFonts);
        if (!list.document)
            return fail (std::string (kFonts) + ": missing or not XML");
        fonts.load (list.root ());
    }
    struct FontScope
    {
        ZCFontLibrary& library;
        explicit FontScope (ZCFontLibrary& fonts) : library (fonts) { gcServices::setFontLibrary (&fonts); }
        ~FontScope ()
        {
            gcServices::setFontLibrary (nullptr);
            library.releaseTextures ();
        }
    } fontScope (fonts);
    gcGameplayDriver driver (chain, false);
    {
        XmlResource effects (kEffects);
        if (!effects.document || !driver.particles.load (effects.root ()))
            return fail (std::string (kEffects) + ": missing or not XML");
    }
    driver.particles.restoreTextures ();
    // The effects hold their textures until they are told to let go.
    struct EffectTextures
    {
        ZCParticleLibrary& library;
        ~EffectTextures () { library.releaseTextures (); }
    } effectTextures {driver.particles};
    auto player = std::make_unique<gPlayer_Solitaire> ();
    std::string error;
    if (!dressSheet (*player, playerTemplate, playerName, renderer, *driver.game->getCardSheet (), error))
        return fail (error);
    driver.setPlayer (std::move (player));
    if (!driver.start (args.level) || driver.settle (kMaxSettleFrames) < 0)
        return fail (args.level + ": the cards did not land");
    if (!finishHudShow (driver, kMaxSettleFrames))
        return fail (args.level + ": the HUD's show did not end");
    if (!background.textureName.empty ())
        driver.gameplay->setBackground (background.textureName);

    int n = 0;
    for (const gGameplayMove& move : args.moves)
    {
        const int frames = driver.play (move);
        if (frames == gcGameplayDriver::kNoCard)
        {
            std::fprintf (stderr, "%s: move %s names no card\n", kTool, move.written.c_str ());
            return ZEK::kToolUsage;
        }
        if (frames < 0)
            return fail ("the cards of move " + move.written + " did not land");
        printGameplayStep (stdout, ++n, frames, *driver.gameplay, move);
    }

    const int written = writePicture (renderer, args.out, outPath, [&driver] {
        driver.gameplay->draw ();
        driver.particles.drawAll ();
    });
    if (written != ZEK::kToolSuccess)
        return written;
    printLevelState (stdout, driver.board (), level, chain, driver.ended);
    return ZEK::kToolSuccess;
}

int run (const Arguments& args)
{
    std::error_code ec;
    if (!std::filesystem::is_directory (std::filesystem::path (args.dir) / "Resources", ec))
        return fail (args.dir + ": no Resources folder");
    // The file layer works inside Resources/ from its first use on: the
    // output path becomes absolute before that.
    const std::string outPath = std::filesystem::absolute (args.out, ec).string ();
    if (ec)
        return fail (args.out + ": " + ec.message ());
    std::filesystem::current_path (args.dir, ec);
    if (ec)
        return fail (args.dir + ": " + ec.message ());
    ZCFileSystem::instance ();

    std::unique_ptr<ZCRenderer> renderer; // goes last
    RepositoryScope repository;
    std::string error;

    // Everything the data must give, read before the display is asked for,
    // so that a damaged data set fails the same way with or without one.
    StartupSettings settings;
    if (!mountStartupResources (settings, error))
        return fail (error);
    const std::string edition = args.edition.empty () ? settings.edition : args.edition;
    if (!selectEdition (edition, error) || !loadCardFaces (error))
        return fail (error);
    const bool chain = gcServices::getChainVariant () == 1;

    const std::string settingsName = editionText ("gameplay_settings");
    const std::string playerName = editionText ("player");
    if (settingsName.empty () || playerName.empty ())
        return fail ("edition \"" + edition + "\": no \"gameplay_settings\" or \"player\" text");
    {
        // The board reads the settings itself and keeps its defaults when
        // they are missing: a preview without them would be no preview.
        XmlResource gameplay (settingsName);
        if (!gameplay.document)
            return fail (settingsName + ": missing or not XML");
    }
    // The gameplay reads the HUD's list and descriptions as it is made, and
    // the game ends on one it cannot read: each is looked at first.
    const std::string hudList = editionText ("gameplay_windows");
    if (!hudList.empty ())
    {
        XmlResource list (hudList);
        if (!list.document)
            return fail (hudList + ": missing or not XML");
        for (pugi::xml_node entry : list.root ().children ())
            if (const pugi::xml_attribute file = entry.attribute ("file"))
            {
                XmlResource description (file.value ());
                if (!description.document)
                    return fail (std::string (file.value ()) + ": missing or not XML");
            }
    }
    // The language's texts, as the game gives them to the deck area's GUIs.
    ZCTextTable strings;
    {
        XmlResource table ("strings.xml");
        if (table.document)
            strings.load (*table.document, 0, 0);
    }
    struct TableScope
    {
        explicit TableScope (ZCTextTable* table) { gcServices::setTextTable (table); }
        ~TableScope () { gcServices::setTextTable (nullptr); }
    } tableScope (&strings);
    XmlResource playerTemplate (playerName);
    if (!playerTemplate.document)
        return fail (playerName + ": missing or not XML");

    const size_t blank = args.level.find (' ');
    if (blank == std::string::npos || blank == 0)
        return fail (args.level + ": not a pack's level (\"PackNN file\")");
    std::string backgroundName;
    if (!mountPack (args.level.substr (0, blank), backgroundName, error))
        return fail (error);
    XmlResource levelFile (args.level);
    const pugi::xml_node level = levelFile.root ();
    if (!levelFile.document)
        return fail (args.level + ": missing or not XML");
    if (std::strcmp (level.name (), "level") != 0)
        return fail (args.level + ": the root element is not \"level\"");

    renderer = startRenderer (kTool);
    if (!renderer)
        return kNoContext;

    ZEK::G_SPRITE background (backgroundName);
    background.setHotSpot (ZEK::HS_UL, 0.0f, 0.0f);
    background.setPosition (0.0f, 0.0f, 0.0f);
    if (!backgroundName.empty ())
    {
        background.restoreTexture ();
        if (!background.isLoaded ())
            return fail (backgroundName + ": the pack's background does not load");
    }

    return play (args, *renderer, outPath, background, chain, level, playerName, playerTemplate.root ());
}
}

int runPreview (int argc, char** argv)
{
    Arguments args;
    if (!parseArguments (argc, argv, args))
        return ZEK::toolUsage (kUsage);
    // The readers raise on some damage (a value of the wrong kind in a
    // list): a damaged data set is reported, never a crash.
    return ZEK::runGuarded (kTool, nullptr, [&args] { return run (args); });
}
