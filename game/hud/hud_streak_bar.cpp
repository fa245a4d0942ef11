#include "game/hud/hud_streak_bar.h"

#include <cmath>
#include <string>

#include <pugixml.hpp>

#include "engine/core/bots.h"
#include "engine/media/animation.h"
#include "engine/media/particle_library.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "game/app/services.h"

namespace
{
constexpr int kStreakLabelId = 0;
constexpr int kBonusLabelId = 1;
constexpr int kBarId = 2;
constexpr int kWinImageId = 3;

int setBarPercent (void* context, const float* percent)
{
    auto& window = *static_cast<gcHUD_LevelProgress_Bonus*> (context);
    if (window.bar && percent)
        window.bar->setPercent (*percent);
    return 0;
}
}

gcHUD_LevelProgress_Bonus::gcHUD_LevelProgress_Bonus ()
{
    listen (EV_LEVEL_STARTED, this, thunk<&gcHUD_LevelProgress_Bonus::onLevelStarted>);
    listen (EV_LEVEL_WON, this, thunk<&gcHUD_LevelProgress_Bonus::onLevelWon>);
    listen (EV_CHAIN_CARD_REMOVED, this, thunk<&gcHUD_LevelProgress_Bonus::onChainCardRemoved>);
    listen (EV_PAIR_REMOVED, this, thunk<&gcHUD_LevelProgress_Bonus::onPairRemoved>);
    listen (EV_CHAIN_CARD_RESTORED, this, thunk<&gcHUD_LevelProgress_Bonus::onChainCardRestored>);
    listen (EV_PAIR_RESTORED, this, thunk<&gcHUD_LevelProgress_Bonus::onPairRestored>);
    listen (EV_TAKE_STARTED, this, thunk<&gcHUD_LevelProgress_Bonus::onTakeStarted>);
    listen (EV_TAKE_UNDONE, this, thunk<&gcHUD_LevelProgress_Bonus::onTakeUndone>);
    listen (EV_STREAK_BONUS, this, thunk<&gcHUD_LevelProgress_Bonus::onStreakBonus>);
}

// barBots goes before the GUI that its setter writes into.
gcHUD_LevelProgress_Bonus::~gcHUD_LevelProgress_Bonus () = default;

void gcHUD_LevelProgress_Bonus::onGuiLoaded (const pugi::xml_node&)
{
    bar = dynamic_cast<ZEK::ZC_GUI_PROGRESS_BAR*> (findElement (kBarId));
    streakLabel = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (findElement (kStreakLabelId));
}

void gcHUD_LevelProgress_Bonus::onSettings (const pugi::xml_node& node)
{
    settings.loadFromXml (node);
    if (auto* bonusLabel = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (findElement (kBonusLabelId)))
        bonusLabel->setText (settings.lookup ("bonus").asString ());
}

void gcHUD_LevelProgress_Bonus::onUpdate ()
{
    barBots.update ();
}

bool gcHUD_LevelProgress_Bonus::isFull () const
{
    // A bar of no points never fills: it neither pays nor stops counting
    // (its points still follow removals, so that restorations do too).
    const uint32_t maxPoint = settings.lookup ("max_point").asUInt ();
    return maxPoint > 0 && points >= maxPoint;
}

void gcHUD_LevelProgress_Bonus::addPoint ()
{
    if (isFull ())
        return;
    ++streak;
    ++points;
    if (isFull ())
        if (ZEK::gNotifier* bus = gcServices::getNotifier ())
            bus->send<unsigned int> (EV_STREAK_BONUS, false, settings.lookup ("bonus").asUInt ());
    animateBar ();
}

void gcHUD_LevelProgress_Bonus::removePoint ()
{
    if (points == 0 || isFull ())
        return;
    // A take that kept a long streak's points left the streak at 0: the
    // points still go back, the streak cannot go below nothing.
    if (streak > 0)
        --streak;
    --points;
    animateBar ();
}

void gcHUD_LevelProgress_Bonus::onTakeStarted ()
{
    if (isFull ())
        return;
    // Restorations after a kept take can leave the streak above the points:
    // the bar empties, it never wraps.
    if (streak <= settings.lookup ("save_point").asUInt ())
        points -= streak < points ? streak : points;
    history.push_back (streak);
    streak = 0;
    animateBar ();
}

void gcHUD_LevelProgress_Bonus::onTakeUndone ()
{
    // No history: a take made while the bar was full, or before this level started.
    if (isFull () || history.empty ())
        return;
    const uint32_t saved = history.back ();
    if (saved <= settings.lookup ("save_point").asUInt ())
    {
        for (uint32_t i = 0; i < saved; ++i)
            addPoint ();
    }
    else
    {
        streak = saved;
        animateBar ();
    }
    // The bonus's listeners run inside the refill: the history is tested again.
    if (!history.empty ())
        history.pop_back ();
}

void gcHUD_LevelProgress_Bonus::onStreakBonus (unsigned)
{
    const std::string& effect = settings.lookup ("particle_win").asString ();
    if (!effect.empty ())
        if (ZCParticleLibrary* particles = gcServices::getParticleLibrary ())
            particles->start (effect);
    if (auto* image = dynamic_cast<ZEK::ZC_GUI_IMAGE*> (findElement (kWinImageId)))
    {
        image->setVisible (true);
        if (ZEK::G_ANIMATION* animation = image->getAnimation ())
            animation->play (0.0f);
    }
    if (streakLabel)
        streakLabel->setVisible (false);
}

void gcHUD_LevelProgress_Bonus::onLevelWon ()
{
    const std::string& effect = settings.lookup ("particle_win").asString ();
    if (!effect.empty ())
        if (ZCParticleLibrary* particles = gcServices::getParticleLibrary ())
            particles->stop (effect);
}

void gcHUD_LevelProgress_Bonus::onLevelStarted ()
{
    history.clear ();
    if (streakLabel)
        streakLabel->setVisible (true);
    points = 0;
    streak = 0;
    animateBar ();
    if (auto* image = dynamic_cast<ZEK::ZC_GUI_IMAGE*> (findElement (kWinImageId)))
    {
        image->setVisible (false);
        if (ZEK::G_ANIMATION* animation = image->getAnimation ())
            animation->stop ();
    }
}

float gcHUD_LevelProgress_Bonus::getPercent () const
{
    return bar ? bar->getPercent () : 0.0f;
}

void gcHUD_LevelProgress_Bonus::animateBar ()
{
    const uint32_t maxPoint = settings.lookup ("max_point").asUInt ();
    const float from = getPercent ();
    const float to = maxPoint > 0 ? float (points) / float (maxPoint) * 100.0f : 0.0f;
    const float fillTime = settings.lookup ("fill_time").asFloat ();
    // A running animation stops where it stands; the new one leaves from there.
    barBots.clear ();
    if (bar)
    {
        // No time (or none that ends): the bar is at its target at once.
        if (std::isfinite (fillTime) && fillTime > 0.0f)
            barBots.add (new ZCBot_LerpTick<float> (fillTime, &from, &to, this, &setBarPercent, 0.0f));
        else
            bar->setPercent (to);
    }
    if (streakLabel)
        streakLabel->setText (std::to_string (streak));
}
