// HUD counters: a floating "+N" text each time a watched property grows
// (gcHUD_Counter), and the same with a bar whose animation frame follows the
// score multiplier's progress (gcHUD_Multipler).
#pragma once

#include <deque>
#include <string>

#include "engine/data/math.h"
#include "game/hud/hud_base.h"

namespace ZEK
{
class ZC_GUI_WLABEL;
class G_ANIMATION;
}

class gcHUD_Counter : public gcHUD_Base
{
public:
    ZS_VECTOR3f effectStart;        // the effect label's position as read
    ZS_VECTOR3f effectEnd;          // moved by "effect_shift"
    float effectTime = 1.0f;        // seconds
    ZEK::ZS_COLORf colorStart;      // the label's own colour when not set
    ZEK::ZS_COLORf colorEnd;
    int lastValue = 0;              // the watched property as last seen; never reset
    std::wstring effectFormat;      // localised; used as a format only when it takes one int
    ZEK::ZC_GUI_WLABEL* effectLabel = nullptr; // element 4
    std::deque<std::wstring> pendingTexts;     // front: the one on screen

    gcHUD_Counter () = default;
    ~gcHUD_Counter () override;

    void onGuiLoaded (const pugi::xml_node& gui) override;
    void onSettings (const pugi::xml_node& settings) override;
    void onShowBegin () override;
    void onPropertyChanged (const char* name, const ZEK::gPlist* properties) override;

    void queueEffect (const std::wstring& text);
    void startEffect ();
    void onEffectFinished ();

    // The colour bot's setter: the effect label's colour (ARGB, rounded).
    static int setEffectColor (void* counter, const ZEK::ZS_COLORf* color);
};

class gcHUD_Multipler : public gcHUD_Counter
{
public:
    ZEK::G_ANIMATION* barAnimation = nullptr; // of image element 1

    void onResourcesLoaded () override;
    void onPropertyChanged (const char* name, const ZEK::gPlist* properties) override;
};
