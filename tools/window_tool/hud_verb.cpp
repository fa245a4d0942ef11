// window_tool hud: a level's HUD windows on the game's services without a
// gameplay, driven by a script: the manager's lines, plus the player's and
// the level's property changes, the card and stock events the HUD follows,
// and the rules and state of its windows printed.
#include "tools/window_tool/hud_verb.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/notifier.h"
#include "engine/media/animation.h"
#include "engine/media/font_library.h"
#include "engine/media/particle_library.h"
#include "engine/services/store_items.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/app/game.h"
#include "game/app/services.h"
#include "game/cards/card.h"
#include "game/hud/hud_base.h"
#include "game/hud/hud_counter.h"
#include "game/hud/hud_level_progress.h"
#include "game/hud/hud_manager.h"
#include "game/hud/hud_streak_bar.h"
#include "tools/common/headless/game_resources.h"
#include "tools/common/headless/xml_resource.h"
#include "tools/common/tool_cli.h"
#include "tools/window_tool/description.h"
#include "tools/common/headless/manager_lines.h"
#include "tools/common/headless/script.h"
#include "tools/window_tool/tutorial_services.h"

namespace
{
constexpr const char* kTool = "window_tool hud";

const char kUsage[] = "usage: window_tool hud DIR SCRIPT [--edition NAME] [--list RESOURCE] [--gl]\n";

// What the game object reads at its start besides the services' init.
const char kFonts[] = "data/share/font fonts.xml";
const char kEffects[] = "data/share/fx fx.xml";
const char kShopItems[] = "data/share/main/other shop_items.xml";

// A change of a property list, sent on the services' bus at once, as the
// gameplay's level list and the game's selected player do.
void broadcastChange (void* bus, const char* key, const ZEK::gPlist* list)
{
    static_cast<ZEK::gNotifier*> (bus)->send<const char*, const ZEK::gPlist*> (EV_PROPERTY_CHANGED, false, key, list);
}

// The fonts, the effects (when there are any) and the shop catalogue, as
// the game object loads them before it makes the gameplay.
bool loadGameDescriptions (std::string& error)
{
    {
        XmlResource fonts (kFonts);
        if (!fonts.document)
            return error = std::string (kFonts) + ": missing or not XML", false;
        gcServices::getFontLibrary ()->load (fonts.document->child ("fonts"));
    }
    {
        XmlResource effects (kEffects);
        if (effects.document)
            gcServices::getParticleLibrary ()->load (effects.root ());
    }
    XmlResource shop (kShopItems);
    if (!shop.document)
        return error = std::string (kShopItems) + ": missing or not XML", false;
    gcServices::getGame ()->getStoreItems ()->load (shop.root ());
    return true;
}

// Prints the bonus a full streak bar pays; it joins the bus after the HUD's
// windows, as the gameplay does.
class StreakPrinter : public ZEK::gListener
{
public:
    StreakPrinter () { listen (EV_STREAK_BONUS, this, &paid); }

private:
    static void paid (void*, unsigned value) { std::printf ("streak-bonus %u\n", value); }
};

std::string quoted (const ZEK::ZC_GUI_WLABEL* label)
{
    return "\"" + (label ? pugi::as_utf8 (label->getText ()) : std::string ()) + "\"";
}

int frameOf (const ZEK::G_ANIMATION* animation)
{
    return animation ? animation->currentFrame : -1;
}

// The HUD manager under the script: a frame is its update and drawing, the
// bus's queued events, then the particles.
class HudTarget : public ManagerLines
{
public:
    HudTarget (gcHUDManager& hud, TutorialServices& services, ZEK::gPlist& level)
        : ManagerLines (hud), hud (hud), services (services), level (level)
    {
        // Stand-ins for the board's cards: the HUD only asks whether one is special.
        for (auto& position : cards)
            for (auto& card : position)
                card = std::make_unique<gcCard> (nullptr, nullptr);
    }

    void update () override
    {
        manager.update ();
        services.bus->flush ();
        gcServices::getParticleLibrary ()->updateAll ();
    }
    void draw () override
    {
        manager.draw ();
        gcServices::getParticleLibrary ()->drawAll ();
    }
    void drawCounted () override { draw (); }

    bool ownLine (const ScriptLine& line, bool& ok, std::string& error) override
    {
        static const ScriptVerb<HudTarget> kVerbs[] = {
            {"showall take takeback stockempty levelstarted levelwon", "no arguments", 0, 0, &HudTarget::eventLine},
            {"player", "a counter's name and a whole number", 2, 2, &HudTarget::playerLine},
            {"level", "a key, int, float or text, and a value", 3, kAnyWords, &HudTarget::levelLine},
            {"pair pairback", "0 or 1 for each of two cards", 2, 2, &HudTarget::cardsLine},
            {"chain chainback", "0 or 1 for the card", 1, 1, &HudTarget::cardsLine},
            {"rules hudstate", "a window name", 1, 1, &HudTarget::windowLine},
            {"fx", "an effect name", 1, 1, &HudTarget::fxLine},
        };
        return runVerb (*this, kVerbs, line, ok, error) || ManagerLines::ownLine (line, ok, error);
    }

private:
    gcHUDManager& hud;
    TutorialServices& services;
    ZEK::gPlist& level;
    std::unique_ptr<gcCard> cards[2][2]; // [position in the event][special]

    gcCard* card (int position, bool special)
    {
        gcCard* c = cards[position][special ? 1 : 0].get ();
        c->initial.isSpecial = c->live.isSpecial = special;
        return c;
    }

    // showall, or the game's event of that name.
    bool eventLine (const ScriptLine& line, std::string&)
    {
        const std::string& verb = line.verb;
        if (verb == "showall")
            hud.showAll ();
        else if (verb == "take")
            services.bus->send (EV_TAKE_STARTED, false);
        else if (verb == "takeback")
            services.bus->send (EV_TAKE_UNDONE, false);
        else if (verb == "stockempty")
            services.bus->send (EV_STOCK_EMPTY, false);
        else
            services.bus->send (verb == "levelstarted" ? EV_LEVEL_STARTED : EV_LEVEL_WON, true);
        return true;
    }

    // player COUNTER VALUE
    bool playerLine (const ScriptLine& line, std::string&)
    {
        int value = 0;
        if (!wholeNumber (line.words[1], value))
            return false;
        services.player->setProperty (line.words[0].c_str (), value);
        return true;
    }

    // pair|pairback 0|1 0|1, chain|chainback 0|1: whether each card is special.
    bool cardsLine (const ScriptLine& line, std::string&)
    {
        const bool pair = line.verb == "pair" || line.verb == "pairback";
        bool special[2] = {false, false};
        for (size_t i = 0; i < line.words.size (); ++i)
        {
            if (line.words[i] != "0" && line.words[i] != "1")
                return false;
            special[i] = line.words[i] == "1";
        }
        gcCard* a = card (0, special[0]);
        if (pair)
            services.bus->send<gcCard*, gcCard*> (line.verb == "pair" ? EV_PAIR_REMOVED : EV_PAIR_RESTORED, false, a,
                                                  card (1, special[1]));
        else
            services.bus->send<gcCard*> (line.verb == "chain" ? EV_CHAIN_CARD_REMOVED : EV_CHAIN_CARD_RESTORED, false,
                                         a);
        return true;
    }

    // rules NAME, hudstate NAME
    bool windowLine (const ScriptLine& line, std::string& error)
    {
        const std::string& name = line.words[0];
        ZCWindow* window = manager.findWindow (name);
        if (!window)
            return line.refuse (error, "no window \"" + name + "\"");
        auto* base = dynamic_cast<gcHUD_Base*> (window);
        if (!base)
            return line.refuse (error, "\"" + name + "\" is no HUD window");
        if (line.verb == "rules")
            printRules (*base);
        else if (!printState (*base))
            return line.refuse (error, "\"" + name + "\" is no counter, multiplier, progress, bowling or bonus window");
        return true;
    }

    // fx NAME
    bool fxLine (const ScriptLine& line, std::string& error)
    {
        const std::string& name = line.words[0];
        ZCParticles* effect = gcServices::getParticleLibrary ()->find (name);
        if (!effect)
            return line.refuse (error, "no effect \"" + name + "\"");
        std::printf ("fx %s %d\n", name.c_str (), effect->system && effect->system->state == 1 ? 1 : 0);
        return true;
    }

    // level KEY int|float|text VALUE: the text is the rest of the line.
    bool levelLine (const ScriptLine& line, std::string& error)
    {
        const std::vector<std::string>& words = line.words;
        if (words[1] != "int" && words[1] != "float" && words[1] != "text")
            return false;
        const char* key = words[0].c_str ();
        if (words[1] == "text")
        {
            level.setString (key, line.rest (2).c_str ());
            return true;
        }
        if (words.size () != 3)
            return line.refuse (error, "one " + words[1] + " value");
        if (words[1] == "int")
        {
            int value = 0;
            if (!wholeNumber (words[2], value))
                return line.refuse (error, "\"" + words[2] + "\" is no whole number");
            level.setInt (key, value);
            return true;
        }
        // strtof also reads nan and inf, which the HUD has to survive.
        char* end = nullptr;
        const float value = std::strtof (words[2].c_str (), &end);
        if (end == words[2].c_str () || *end != '\0')
            return line.refuse (error, "\"" + words[2] + "\" is no number");
        level.setFloat (key, value);
        return true;
    }

    // rule NAME ID VISIBLE ENABLED "TEXT" per element record; "rule NAME ID -"
    // for an id the GUI lacks.
    static void printRules (gcHUD_Base& window)
    {
        const char* name = window.getName ().c_str ();
        for (const gcHUD_Base::Element& element : window.elements)
        {
            const ZEK::ZC_GUI_OBJECT* object = window.getGui ()->findById (element.id);
            if (!object)
            {
                std::printf ("rule %s %d -\n", name, element.id);
                continue;
            }
            const auto* label = dynamic_cast<const ZEK::ZC_GUI_WLABEL*> (object);
            std::printf ("rule %s %d %d %d %s\n", name, element.id, object->visible ? 1 : 0, object->enabled ? 1 : 0,
                         quoted (label).c_str ());
        }
    }

    // The window's own state by its class; false for a plain HUD window.
    static bool printState (gcHUD_Base& window)
    {
        const char* name = window.getName ().c_str ();
        if (auto* m = dynamic_cast<gcHUD_Multipler*> (&window))
        {
            const ZEK::ZC_GUI_WLABEL* label = m->effectLabel;
            std::printf ("multiplier %s %d %d %zu %d %s\n", name, frameOf (m->barAnimation), m->lastValue,
                         m->pendingTexts.size (), label && label->visible ? 1 : 0, quoted (label).c_str ());
            return true;
        }
        if (auto* c = dynamic_cast<gcHUD_Counter*> (&window))
        {
            const ZEK::ZC_GUI_WLABEL* label = c->effectLabel;
            std::printf ("counter %s %d %zu %d %s\n", name, c->lastValue, c->pendingTexts.size (),
                         label && label->visible ? 1 : 0, quoted (label).c_str ());
            return true;
        }
        if (auto* p = dynamic_cast<gcHUD_LevelProgress*> (&window))
        {
            std::printf ("progress %s %d\n", name, p->count);
            return true;
        }
        if (auto* b = dynamic_cast<gcHUD_LevelProgress_Bowling*> (&window))
        {
            std::string line = "bowling " + window.getName () + " " + std::to_string (frameOf (b->pinsAnimation));
            for (int ball : b->balls)
                line += " " + std::to_string (ball);
            std::printf ("%s\n", line.c_str ());
            return true;
        }
        if (auto* s = dynamic_cast<gcHUD_LevelProgress_Bonus*> (&window))
        {
            // The streak at every take, oldest first; "-" for none.
            std::string history;
            for (uint32_t streak : s->history)
                history += (history.empty () ? "" : ",") + std::to_string (streak);
            const ZEK::ZC_GUI_OBJECT* win = window.getGui ()->findById (3);
            std::printf ("bonus %s %u %u %d %s %.1f %d %d %s\n", name, s->streak, s->points, s->isFull () ? 1 : 0,
                         history.empty () ? "-" : history.c_str (), double (s->getPercent ()),
                         s->streakLabel && s->streakLabel->visible ? 1 : 0, win && win->visible ? 1 : 0,
                         quoted (s->streakLabel).c_str ());
            return true;
        }
        return false;
    }
};

struct Arguments
{
    WindowToolOptions options;
    std::string script;
    std::string list; // empty: the edition's "gameplay_windows"
    TutorialResources resources;
};

bool parseArguments (int argc, char** argv, Arguments& args)
{
    return scanGameRunArguments (argc, argv, {{"--edition", &args.resources.edition}, {"--list", &args.list}},
                                 args.options, args.script);
}

int run (Arguments& args)
{
    GameRun game;
    if (const int started = game.start (kTool, args.options, args.script, args.resources))
        return started;
    TutorialServices& services = game.services;
    std::string why;
    if (!loadGameDescriptions (why))
        return ZEK::toolFail (kTool, args.options.dir, why);
    const std::string list = args.list.empty () ? editionText ("gameplay_windows") : args.list;
    if (list.empty ())
        return ZEK::toolFail (kTool, args.options.dir, "the edition names no \"gameplay_windows\"");
    ZCParticleLibrary& particles = *gcServices::getParticleLibrary ();
    particles.restoreTextures ();
    // The effects hold their textures until they are told to let go, which
    // must happen while the repository lives.
    struct EffectTextures
    {
        ZCParticleLibrary& library;
        ~EffectTextures () { library.releaseTextures (); }
    } effectTextures {particles};

    // The current player's counters are heard at once.
    services.player->setPropertyChangedCallback (services.bus, &broadcastChange);
    ZEK::gPlist level;
    level.changeListener = {services.bus, &broadcastChange};

    gcHUDManager hud (nullptr);
    hud.setScriptCallback (services.tutorialObject, &printTutorialScript);
    // A missing or broken list ends the tool through the engine's own report.
    hud.loadWindowList (list);
    hud.loadAllResources ();
    printLoadedWindows (hud);
    StreakPrinter streak;
    services.bus->addListener (&streak);

    HudTarget target (hud, services, level);
    const int status = runScript (kTool, game.session, target, *game.script);
    services.player->setPropertyChangedCallback (nullptr, nullptr);
    return status;
}
}

int runHud (int argc, char** argv)
{
    return runParsedVerb<Arguments> (argc, argv, kTool, kUsage, parseArguments, run);
}
