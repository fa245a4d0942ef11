// HUD level progress: the special cards removed in the level with an
// animation on each (gcHUD_LevelProgress), and in a bowling edition the
// special cards knocked down per ball with their total as the pins' frame
// (gcHUD_LevelProgress_Bowling).
#pragma once

#include <vector>

#include "engine/data/math.h"
#include "engine/media/font_style.h"
#include "game/hud/hud_base.h"

class gcCard;
namespace ZEK
{
class ZC_GUI_IMAGE;
class G_ANIMATION;
}

class gcHUD_LevelProgress : public gcHUD_Base
{
public:
    int count = 0;                            // special cards removed in the level
    ZEK::ZC_GUI_IMAGE* anchorImage = nullptr; // element 2: where the count is printed
    ZEK::G_ANIMATION* hitAnimation = nullptr; // of image element 1
    ZCFontStyle font;                         // "font_score"

    gcHUD_LevelProgress ();
    ~gcHUD_LevelProgress () override;

    void draw () override;
    void onGuiLoaded (const pugi::xml_node& gui) override;
    // Only "font_score": this window has no element rules.
    void onSettings (const pugi::xml_node& settings) override;
    void onResourcesLoaded () override;

    void onLevelStarted ();
    void onChainCardRemoved (gcCard* card);
    void onChainCardRestored (gcCard* card);
    void onPairRemoved (gcCard* first, gcCard* second);
    void onPairRestored (gcCard* first, gcCard* second);
};

class gcHUD_LevelProgress_Bowling : public gcHUD_Base
{
public:
    std::vector<int> balls {0};               // per ball; the last is the current one
    unsigned boxCount = 2;                    // ball boxes drawn
    ZS_VECTOR2f shift;                        // "score_shift": from one box to the next
    ZEK::ZC_GUI_IMAGE* boxImage = nullptr;    // element 2, drawn by this class only
    ZEK::G_ANIMATION* pinsAnimation = nullptr; // of image element 1
    ZCFontStyle font;

    gcHUD_LevelProgress_Bowling ();
    ~gcHUD_LevelProgress_Bowling () override;

    void draw () override;
    void onGuiLoaded (const pugi::xml_node& gui) override;
    void onSettings (const pugi::xml_node& settings) override;
    void onResourcesLoaded () override;
    void onButton (int) override {}

    void onLevelStarted ();
    void onStockEmpty ();
    void onPairRemoved (gcCard* first, gcCard* second);
    void onPairRestored (gcCard* first, gcCard* second);
};
