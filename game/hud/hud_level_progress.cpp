/*
 * Tallies the special cards that leave and come back during a level and shows them in two HUD
 * windows. The constructors subscribe to bus events, whose handlers change the counters; the
 * loading callbacks fill the element and animation pointers; draw prints the numbers after the
 * base window has drawn. One window keeps a single count, the other a count per ball with their
 * sum as an animation frame. Counting goes on without the image or animation, as these are tested
 * only where they are shown.
 */
#include "game/hud/hud_level_progress.h"

#include <climits>

#include <pugixml.hpp>

#include "engine/media/animation.h"
#include "engine/media/font.h"
#include "engine/ui/image.h"
#include "game/app/services.h"
#include "game/cards/card.h"

namespace
{
// The animation image and the image the numbers go with.
constexpr int kAnimationImageId = 1;
constexpr int kAnchorImageId = 2;

// A null card gives 0, so the pair handlers add both cards without testing either: two special
// cards give 2, one beside a null gives 1.
int specials (const gcCard* card)
{
    return card && card->live.isSpecial ? 1 : 0;
}

ZEK::G_ANIMATION* animationOf (ZEK::ZC_GUI_OBJECT* element)
{
    auto* image = dynamic_cast<ZEK::ZC_GUI_IMAGE*> (element);
    return image ? image->getAnimation () : nullptr;
}

// The style's colour and hot spot, then the number at (x, y).
void printNumber (const ZCFontStyle& style, float x, float y, int value)
{
    style.font->setColor (style.color.argb);
    style.font->setHotSpot (style.hotSpot);
    style.font->print (x, y, L"%i", value);
}

// The pins show the total of the balls.
void showPins (ZEK::G_ANIMATION* pins, const std::vector<int>& balls)
{
    if (!pins)
        return;
    // Balls {3, 4} show frame 7. The sum is wide so that adding the ints cannot overflow before it
    // is held between 0 and INT_MAX.
    long long sum = 0;
    for (int ball : balls)
        sum += ball;
    // A total below zero (a take-back before any removal) names no frame:
    // it shows the standing pins.
    pins->showFrame (sum < 0 ? 0 : sum > INT_MAX ? INT_MAX : int (sum));
}

// Window is deduced from the constructor's this pointer, so each thunk binds that class's own
// handler and no virtual ones are needed.
template <class Window>
void listenCardEvents (Window* window)
{
    window->listen (EV_LEVEL_STARTED, window, thunk<&Window::onLevelStarted>);
    window->listen (EV_PAIR_REMOVED, window, thunk<&Window::onPairRemoved>);
    window->listen (EV_PAIR_RESTORED, window, thunk<&Window::onPairRestored>);
}
}

// ---- gcHUD_LevelProgress ----

gcHUD_LevelProgress::gcHUD_LevelProgress ()
{
    listenCardEvents (this);
    listen (EV_CHAIN_CARD_REMOVED, this, thunk<&gcHUD_LevelProgress::onChainCardRemoved>);
    listen (EV_CHAIN_CARD_RESTORED, this, thunk<&gcHUD_LevelProgress::onChainCardRestored>);
}

gcHUD_LevelProgress::~gcHUD_LevelProgress () = default;

void gcHUD_LevelProgress::onGuiLoaded (const pugi::xml_node&)
{
    anchorImage = dynamic_cast<ZEK::ZC_GUI_IMAGE*> (findElement (kAnchorImageId));
}

void gcHUD_LevelProgress::onSettings (const pugi::xml_node& settings)
{
    if (pugi::xml_node style = settings.child ("font_score"))
        font.load (style, gcServices::getFontLibrary ());
}

void gcHUD_LevelProgress::onResourcesLoaded ()
{
    hitAnimation = animationOf (findElement (kAnimationImageId));
}

void gcHUD_LevelProgress::onLevelStarted ()
{
    count = 0;
}

void gcHUD_LevelProgress::onChainCardRemoved (gcCard* card)
{
    if (!specials (card))
        return;
    ++count;
    if (hitAnimation)
        hitAnimation->play (0.0f);
}

void gcHUD_LevelProgress::onChainCardRestored (gcCard* card)
{
    // Takes back what the removal added, which balances only while the card's isSpecial stays the
    // same in between.
    count -= specials (card);
}

void gcHUD_LevelProgress::onPairRemoved (gcCard* first, gcCard* second)
{
    // Two special cards in one pair add 2 but play the animation once.
    const int hits = specials (first) + specials (second);
    if (hits == 0)
        return;
    count += hits;
    if (hitAnimation)
        hitAnimation->play (0.0f);
}

void gcHUD_LevelProgress::onPairRestored (gcCard* first, gcCard* second)
{
    count -= specials (first) + specials (second);
}

void gcHUD_LevelProgress::draw ()
{
    gcHUD_Base::draw ();
    // Without its anchor the count has no place: it is not drawn (rather
    // than at the screen's corner).
    if (!anchorImage || !font.isValid ())
        return;
    ZS_TRANSFORM world;
    anchorImage->transform->compose (world);
    printNumber (font, world.position.x, world.position.y, count);
}

// ---- gcHUD_LevelProgress_Bowling ----

gcHUD_LevelProgress_Bowling::gcHUD_LevelProgress_Bowling ()
{
    listenCardEvents (this);
    listen (EV_STOCK_EMPTY, this, thunk<&gcHUD_LevelProgress_Bowling::onStockEmpty>);
}

gcHUD_LevelProgress_Bowling::~gcHUD_LevelProgress_Bowling () = default;

void gcHUD_LevelProgress_Bowling::onGuiLoaded (const pugi::xml_node&)
{
    boxImage = dynamic_cast<ZEK::ZC_GUI_IMAGE*> (findElement (kAnchorImageId));
    // Drawn by draw () only, once per ball box.
    if (boxImage)
        boxImage->setVisible (false);
}

void gcHUD_LevelProgress_Bowling::onSettings (const pugi::xml_node& settings)
{
    gcHUD_Base::onSettings (settings);
    if (pugi::xml_node style = settings.child ("font_score"))
        font.load (style, gcServices::getFontLibrary ());
    shift = ZS_VECTOR2f (std::string (settings.attribute ("score_shift").as_string ()));
}

void gcHUD_LevelProgress_Bowling::onResourcesLoaded ()
{
    pinsAnimation = animationOf (findElement (kAnimationImageId));
}

void gcHUD_LevelProgress_Bowling::onLevelStarted ()
{
    // One ball at zero, not an empty list: the pair handlers write to balls.back (), which needs
    // an element.
    balls.assign (1, 0);
    boxCount = 2;
    showPins (pinsAnimation, balls);
}

void gcHUD_LevelProgress_Bowling::onStockEmpty ()
{
    // The new ball adds 0 to the total, so the pins' frame needs no update here.
    balls.push_back (0);
}

void gcHUD_LevelProgress_Bowling::onPairRemoved (gcCard* first, gcCard* second)
{
    balls.back () += specials (first) + specials (second);
    showPins (pinsAnimation, balls);
}

void gcHUD_LevelProgress_Bowling::onPairRestored (gcCard* first, gcCard* second)
{
    // The cards come off the current ball, whichever ball they fell on: {3, 0} with one special
    // card restored becomes {3, -1}, and the total is a correct 2.
    balls.back () -= specials (first) + specials (second);
    showPins (pinsAnimation, balls);
}

void gcHUD_LevelProgress_Bowling::draw ()
{
    gcHUD_Base::draw ();
    if (!boxImage)
        return;
    ZS_TRANSFORM* own = boxImage->transform;
    const ZS_VECTOR2f p = own->getPosition2D ();
    ZS_TRANSFORM world;
    // Taken before the loop moves the image: the numbers add step to this position, and composing
    // inside the loop would count the shift twice.
    own->compose (world);
    boxImage->setVisible (true);
    for (unsigned i = 0; i < boxCount; ++i)
    {
        const ZS_VECTOR2f step = shift * float (i);
        own->setPosition (p + step);
        boxImage->drawRecursive ();
        // A box whose ball has not begun is drawn without a number.
        if (font.isValid () && i < balls.size ())
            printNumber (font, world.position.x + step.x, world.position.y + step.y, balls[i]);
    }
    // Without this the next draw would start at the last box's place, and the row would creep
    // along frame by frame.
    own->setPosition (p);
    boxImage->setVisible (false);
}
