// What one property change costs the HUD of a level of the bowling edition,
// on the quiet recording device: a real gameplay with its HUD loaded from
// the edition's window list, shown by the level start, its resources (fonts,
// pictures) restored. Timed is the change as the game makes it: the value
// set in its list, whose listener sends the one EV_PROPERTY_CHANGED to the
// board, the HUD windows and the gameplay.
//   MultiplierPercent  "multipler_percent" of the level (budget: a median
//                      of 10 us);
//   PlayerMoney        "player_money" of the current player, rising each
//                      time (budget: 25 us).
// Between two changes, untimed, the frames that let the HUD's effects end.
// Each prints its median ("median_us") and the HUD windows it ran with
// ("hud_windows"): the list names every window of the bowling HUD, and the
// HUD factory makes those whose classes the build has.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/gui_stage.h"
#include "bench/common/quiet_gameplay.h"
#include "engine/io/repository.h"
#include "engine/shell/framework_state.h"
#include "engine/ui/gui_object.h"
#include "engine/ui/label.h"
#include "game/app/services.h"
#include "game/hud/hud_manager.h"
#include "game/testing/temporary_resources.h"

namespace
{
// Frames between two timed changes: the counters' floating texts (0.8 s) end.
constexpr int kFramesBetween = 50;

// One window of the HUD: its description's resource and text.
struct HudWindow
{
    const char* file;
    std::string description;
};

std::string window (const char* type, const char* name, const char* position, const std::string& gui,
                    const std::string& settings)
{
    return std::string ("<window _type=\"") + type + "\" _name=\"" + name +
           "\" _typePos=\"POS_IN_PIX\" _position=\"" + position +
           "\" _typeOpen=\"SH_NONE\" _typeClose=\"SH_NONE\"><GUI>" + gui + "</GUI><settings>" + settings +
           "</settings></window>";
}

std::string label (int id, const char* position, const char* text = "")
{
    return "<WLABEL ID=\"" + std::to_string (id) + "\" FONT=\"font.xml\" FONT_TEXTURE=\"font.png\" TEXT=\"" + text +
           "\"><POSITION>" + position + "</POSITION></WLABEL>";
}

std::string button (int id, const char* position)
{
    return "<BUTTON5 ID=\"" + std::to_string (id) + "\" TEXTURE=\"button.png\"><POSITION>" + position +
           "</POSITION></BUTTON5>";
}

std::string rules (int id, const std::vector<std::pair<const char*, const char*>>& pairs)
{
    std::string out = "<e id=\"" + std::to_string (id) + "\">";
    for (const auto& [key, value] : pairs)
        out += std::string ("<r key=\"") + key + "\" value=\"" + value + "\"/>";
    return out + "</e>";
}

std::string keyValues (const std::vector<std::pair<const char*, const char*>>& pairs)
{
    std::string out;
    for (const auto& [key, value] : pairs)
        out += std::string ("<p key=\"") + key + "\" value=\"" + value + "\"/>";
    return out;
}

std::string counterProperties (const char* link)
{
    return "<properties>" +
           keyValues ({{"effect_link", link},
                       {"effect_time", "0.8"},
                       {"effect_color_start", "0xFFFFE060"},
                       {"effect_color_end", "0x00FFE060"},
                       {"effect_shift", "48 0"},
                       {"effect_text", "hud_plus"}}) +
           "</properties>";
}

// The bowling edition's HUD: buttons, money, multiplier, bowling pins and
// the streak bar, laid out in the top strip and the bottom corners.
std::vector<HudWindow> bowlingHud ()
{
    std::vector<HudWindow> hud;
    hud.push_back ({"hud_buttons.xml",
                    window ("KT_HUD_BASE", "HUD_buttons", "0 0",
                            button (1, "40 660") + button (2, "40 700") + button (3, "80 700") + button (4, "120 700") +
                                label (11, "80 690") + label (12, "120 690") + label (13, "160 690") +
                                button (5, "940 700") + label (18, "940 730") + label (14, "300 10") +
                                label (15, "420 10") + label (16, "560 10") + label (17, "700 10"),
                            "<elements>" + rules (1, {{"action", "level_open gameplay_pause"}}) +
                                rules (2, {{"action", "level_use_joker"}, {"enable", "player_joker_amount"}}) +
                                rules (3, {{"action", "level_use_shuffle"}, {"enable", "player_shuffle_amount"}}) +
                                rules (4, {{"action", "level_undo"}, {"enable", "player_undo_amount|actions"}}) +
                                rules (11, {{"link", "player_joker_amount"}}) +
                                rules (12, {{"link", "player_shuffle_amount"}}) +
                                rules (13, {{"link", "player_undo_amount"}}) +
                                rules (5, {{"action", "buy player_joker_amount"}, {"hide", "player_joker_amount"}}) +
                                rules (18, {{"link", "store.player_joker_amount.price"},
                                            {"hide", "player_joker_amount"}}) +
                                rules (14, {{"link", "player_money"}}) + rules (15, {{"link", "score_earned"}}) +
                                rules (16, {{"link", "name_level"}}) + rules (17, {{"link", "name_pack"}}) +
                                "</elements>")});
    hud.push_back ({"hud_money.xml", window ("HUD_COUNTER", "HUD_money", "0 0", label (4, "340 10"),
                                             counterProperties ("player_money"))});
    hud.push_back ({"hud_multiplier.xml",
                    window ("HUD_MULTIPLER", "HUD_multiplier", "0 0",
                            "<IMAGE ID=\"1\" TEXTURE=\"multiplier_bar.png\"><POSITION>820 10</POSITION>"
                            "<ANIMATION grid=\"1 10\" frames=\"10\" fps=\"10\"/></IMAGE>" +
                                label (2, "900 10") + label (4, "940 10"),
                            "<elements>" + rules (2, {{"link", "multipler_value"}}) + "</elements>" +
                                counterProperties ("multipler_value"))});
    hud.push_back ({"hud_bowling.xml",
                    window ("KT_HUD_LEVEL_PROGRESS_BOWLING", "HUD_bowling", "0 0",
                            "<IMAGE ID=\"1\" TEXTURE=\"pins.png\"><POSITION>940 660</POSITION>"
                            "<ANIMATION grid=\"11 1\" frames=\"11\" fps=\"10\"/></IMAGE>"
                            "<IMAGE ID=\"2\" TEXTURE=\"ball_box.png\"><POSITION>900 740</POSITION></IMAGE>",
                            "<font_score fntName=\"font.xml\" fntColor=\"0xFFFFFFFF\" fntHotSpot=\"4\"/>")});
    // The settings attribute of the bowling window.
    const std::string::size_type at = hud.back ().description.find ("<settings>");
    hud.back ().description.replace (at, 10, "<settings score_shift=\"40 0\">");
    hud.push_back ({"hud_streak.xml",
                    window ("HUD_LEVEL_PROGRESS_BONUS", "HUD_streak", "0 0",
                            label (0, "180 10") + label (1, "220 10") +
                                "<PROGRESS_BAR ID=\"2\" TEXTURE=\"streak_bar.png\"><POSITION>100 10</POSITION>"
                                "</PROGRESS_BAR>"
                                "<IMAGE ID=\"3\" TEXTURE=\"streak_win.png\"><POSITION>240 10</POSITION>"
                                "<ANIMATION grid=\"4 1\" frames=\"4\" fps=\"10\" loop=\"0\"/></IMAGE>",
                            keyValues ({{"max_point", "10"},
                                        {"save_point", "2"},
                                        {"fill_time", "0.3"},
                                        {"bonus", "50"},
                                        {"particle_win", "streak_win"}}))});
    return hud;
}

std::string windowList (const std::vector<HudWindow>& hud)
{
    std::string list = "<windows>";
    for (const HudWindow& w : hud)
        list += std::string ("<window file=\"") + w.file + "\"/>";
    return list + "</windows>";
}

std::string picture (int width, int height)
{
    const fixtures::Bytes bytes =
        fixtures::png (width, height, std::vector<uint32_t> (size_t (width * height), 0xFF6080A0u));
    return std::string (bytes.begin (), bytes.end ());
}

const char kSettings[] = "<gameplay><cards_board><fly_pair time='0.2'/><fly_all time='0.2'/></cards_board>"
                         "<gameprocess><multipler action_to_multipler='3' time_decrease='2' time_reduction='0.2'/>"
                         "<score no_special='10' special_one='20' special_two='40'/><bonuses/></gameprocess></gameplay>";

const char kEffects[] = "<fx><e name='streak_win'><system type='sprite' emission_time='1'/><emitter/>"
                        "<texture image='streak_win.png'/></e></fx>";

// Ten special cards in a row and ten free pairs above them.
std::string levelText ()
{
    std::string text = "<level levelNumber='1' numberOfCardsInStockPile='10' numberOfReservePiles='2'>";
    for (int i = 0; i < 10; ++i)
        text += "<card id='" + std::to_string (i + 1) + "' x='" + std::to_string (60 + i * 90) +
                "' y='500' assignedValue='" + std::to_string (i) + "' isSpecial='1'/>";
    for (int i = 0; i < 20; ++i)
        text += "<card id='" + std::to_string (11 + i) + "' x='" + std::to_string (40 + i * 48) +
                "' y='100' assignedValue='" + std::to_string ((i / 2) % 13 + 13 * (i % 2)) + "'/>";
    return text + "</level>";
}

std::unique_ptr<gcTemporaryResources> g_resources;

// The player's changes reach the bus at once, as the game's selected player's do.
void broadcastPlayer (void*, const char* key, const ZEK::gPlist* list)
{
    if (ZEK::gNotifier* bus = gcServices::getNotifier ())
        bus->send<const char*, const ZEK::gPlist*> (EV_PROPERTY_CHANGED, false, key, list);
}

// The gameplay of the bowling edition with its HUD, the effects of fx.xml,
// a player with boosters whose changes are broadcast; the level started and
// settled.
struct Stage : QuietGameplay
{
    Stage () : QuietGameplay (false, 100)
    {
        if (!ready)
            return;
        if (pugi::xml_document* effects = g_repository->acquireXml ("fx.xml"))
        {
            driver->particles.load (effects->document_element ());
            g_repository->release (effects);
        }
        gPlayer_Solitaire* player = driver->getPlayer ();
        player->setProperty ("player_joker_amount", 2);
        player->setProperty ("player_undo_amount", 3);
        player->setPropertyChangedCallback (nullptr, &broadcastPlayer);
        ready = start ("level.xml");
    }

    double hudWindows () { return double (driver->gameplay->getHud ()->windows.size ()); }
    void between ()
    {
        for (int i = 0; i < kFramesBetween; ++i)
            driver->frame ();
    }
};

using Clock = std::chrono::steady_clock;

// Times change () after the untimed frames; the median in microseconds.
template <class Change>
void timeChanges (benchmark::State& state, const char* what, Stage& stage, Change change)
{
    std::vector<double> samples;
    int i = 0;
    for (auto _ : state)
    {
        stage.between ();
        const Clock::time_point begin = Clock::now ();
        change (i++);
        const double seconds = std::chrono::duration<double> (Clock::now () - begin).count ();
        state.SetIterationTime (seconds);
        samples.push_back (seconds * 1e6);
    }
    state.counters["median_us"] = medianOf (samples);
    state.counters["hud_windows"] = stage.hudWindows ();
    std::printf ("%s: median %.2f us over %zu changes, %g HUD windows\n", what, medianOf (samples),
                 samples.size (), stage.hudWindows ());
}

void MultiplierPercent (benchmark::State& state)
{
    Stage stage;
    if (!stage.ready)
    {
        state.SkipWithError ("the gameplay does not start");
        return;
    }
    ZEK::gPlist* level = stage.driver->gameplay->getLevelProperties ();
    // Another frame of the multiplier's bar each time.
    timeChanges (state, "multipler_percent", stage, [level] (int i) { level->setFloat ("multipler_percent", i % 2 ? 0.75f : 0.25f); });
}

void PlayerMoney (benchmark::State& state)
{
    Stage stage;
    if (!stage.ready)
    {
        state.SkipWithError ("the gameplay does not start");
        return;
    }
    gPlayer_Solitaire* player = stage.driver->getPlayer ();
    // Rising: the money counter's floating text starts every time.
    timeChanges (state, "player_money", stage, [player] (int i) { player->setProperty ("player_money", 100 + 10 * (i + 1)); });
    // The change reached the shown HUD: its money label follows.
    ZCWindow* buttons = stage.driver->gameplay->getHud ()->findOpenWindow ("HUD_buttons");
    auto* money = buttons ? dynamic_cast<ZEK::ZC_GUI_WLABEL*> (buttons->getGui ()->findById (14)) : nullptr;
    if (!money || money->getText () != std::to_wstring (100 + 10 * int (state.iterations ())))
        state.SkipWithError ("the HUD's money label does not follow");
}

BENCHMARK (MultiplierPercent)->UseManualTime ()->Unit (benchmark::kMicrosecond)->Iterations (1000);
BENCHMARK (PlayerMoney)->UseManualTime ()->Unit (benchmark::kMicrosecond)->Iterations (1000);
}

int main (int argc, char** argv)
{
    g_resources = std::make_unique<gcTemporaryResources> ("hud_bench_");
    const std::vector<HudWindow> hud = bowlingHud ();
    bool written = !g_resources->folder ().empty ();
    for (const HudWindow& w : hud)
        written = written && g_resources->add (w.file, w.description);
    const std::pair<const char*, std::string> files[] = {
        {"hud_list_bowling.xml", windowList (hud)},
        {"level.xml", levelText ()},
        {"gameplay_settings.xml", kSettings},
        {"fx.xml", kEffects},
        {"font.xml", guiBenchFont ()},
        {"font.png", picture (256, 128)},
        {"button.png", picture (200, 40)},
        {"multiplier_bar.png", picture (120, 160)},
        {"pins.png", picture (704, 64)},
        {"ball_box.png", picture (32, 32)},
        {"streak_bar.png", picture (240, 16)},
        {"streak_win.png", picture (80, 20)},
    };
    for (const auto& [name, bytes] : files)
        written = written && g_resources->add (name, bytes);
    std::string error = "a file cannot be written";
    if (!written || !g_resources->enter (error))
    {
        std::fprintf (stderr, "hud_bench: the temporary folder: %s\n", error.c_str ());
        return 1;
    }
    ZEK::gPlist& edition = *gcServices::getEditionProperties ();
    edition.setString ("company", "bench");
    edition.setString ("product", "hud");
    edition.setBool ("bowling", true);
    edition.setString ("gameplay_settings", "gameplay_settings.xml");
    edition.setString ("gameplay_windows", "hud_list_bowling.xml");
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks ();
    benchmark::Shutdown ();
    g_resources.reset ();
    return 0;
}
