#include "game/hud/hud_counter.h"

#include <climits>
#include <cmath>
#include <cstring>

#include <pugixml.hpp>

#include "engine/core/bots.h"
#include "engine/data/strings.h"
#include "engine/data/text_table.h"
#include "engine/media/animation.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/app/services.h"

namespace
{
// The counters' label and the multiplier's bar.
constexpr int kEffectLabelId = 4;
constexpr int kBarImageId = 1;

// A number as the bar reads it; anything that is not one gives NaN, which
// leaves the bar as it is.
float readFloat (const ZEK::gAny* value)
{
    const boost::any* held = value;
    if (!held)
        return NAN;
    if (const float* f = boost::any_cast<float> (held))
        return *f;
    if (const double* d = boost::any_cast<double> (held))
        return float (*d);
    if (const int* i = boost::any_cast<int> (held))
        return float (*i);
    if (const unsigned* u = boost::any_cast<unsigned> (held))
        return float (*u);
    return NAN;
}
}

gcHUD_Counter::~gcHUD_Counter () = default;

void gcHUD_Counter::onGuiLoaded (const pugi::xml_node&)
{
    if (!effectLabel)
        effectLabel = dynamic_cast<ZEK::ZC_GUI_WLABEL*> (findElement (kEffectLabelId));
}

void gcHUD_Counter::onSettings (const pugi::xml_node& settings)
{
    gcHUD_Base::onSettings (settings);
    if (!effectLabel)
        return;
    effectStart = effectEnd = effectLabel->transform->position;
    if (properties.has ("effect_time"))
        effectTime = properties.lookup ("effect_time").asFloat ();
    // Without a colour of its own the text keeps the label's.
    unsigned own = 0;
    effectLabel->font.getColor (&own);
    auto color = [&] (const char* key) {
        return ZEK::ZS_COLORf (properties.has (key) ? ZEK::parseHexColor (properties.lookup (key).asString ()).argb
                                                    : own);
    };
    colorStart = color ("effect_color_start");
    colorEnd = color ("effect_color_end");
    effectFormat.clear ();
    if (properties.has ("effect_text"))
    {
        const std::string& key = properties.lookup ("effect_text").asString ();
        const ZCTextTable* texts = gcServices::getTextTable ();
        // A key the table lacks, or no table, shows the key, as labels do.
        effectFormat = texts ? texts->getWideText (key) : pugi::as_wide (key.c_str ());
    }
    if (properties.has ("effect_shift"))
    {
        const ZS_VECTOR2f& shift = properties.lookup ("effect_shift").asPoint ();
        effectEnd.x += shift.x;
        effectEnd.y += shift.y;
    }
    effectLabel->setVisible (false);
}

void gcHUD_Counter::onShowBegin ()
{
    if (effectLabel)
        effectLabel->setVisible (false);
    pendingTexts.clear ();
}

void gcHUD_Counter::onPropertyChanged (const char* name, const ZEK::gPlist* list)
{
    if (!isShown () || !name || !list || !properties.has ("effect_link") ||
        properties.lookup ("effect_link").asString () != name)
        return;
    const int value = readInt (list->get (name));
    // Wide: the counters span the whole int range.
    const long long diff = (long long) value - lastValue;
    const bool grows = diff >= 1 && lastValue != 0 && value != 0;
    lastValue = value;
    if (!grows || !effectLabel || effectFormat.empty ())
        return;
    std::wstring text;
    // A text from the data that does not take exactly one int is shown as written.
    if (ZEK::formatMatches (effectFormat.c_str (), "d"))
        ZEK::formatWString (text, effectFormat.c_str (), int (diff > INT_MAX ? INT_MAX : diff));
    else
        text = effectFormat;
    queueEffect (text);
}

void gcHUD_Counter::queueEffect (const std::wstring& text)
{
    pendingTexts.push_back (text);
    if (pendingTexts.size () == 1)
        startEffect ();
}

void gcHUD_Counter::startEffect ()
{
    if (pendingTexts.empty () || !effectLabel)
        return;
    effectLabel->setVisible (true);
    effectLabel->setFontColor (colorStart.toARGB ());
    effectLabel->setText (pendingTexts.front ());
    effectLabel->transform->setPosition (effectStart);
    // The colour bot goes first: both end in the same frame, and the move's
    // end starts the next text, whose start colour the old colour bot's last
    // step would otherwise overwrite.
    windowBots.add (new ZCBot_LerpTick<ZEK::ZS_COLORf> (effectTime, &colorStart, &colorEnd, this,
                                                         &gcHUD_Counter::setEffectColor, 0.0f));
    auto* move = new ZCBot_Move (effectLabel->transform, &effectStart, &effectEnd, effectTime, 0.0f);
    move->setFinishCallback (this, thunk<&gcHUD_Counter::onEffectFinished>);
    windowBots.add (move);
}

void gcHUD_Counter::onEffectFinished ()
{
    if (effectLabel)
        effectLabel->setVisible (false);
    if (!pendingTexts.empty ())
        pendingTexts.pop_front ();
    startEffect ();
}

int gcHUD_Counter::setEffectColor (void* counter, const ZEK::ZS_COLORf* color)
{
    auto* self = static_cast<gcHUD_Counter*> (counter);
    if (self->effectLabel && color)
        self->effectLabel->setFontColor (color->toARGB ());
    return 0;
}

void gcHUD_Multipler::onResourcesLoaded ()
{
    gcHUD_Counter::onResourcesLoaded ();
    auto* image = dynamic_cast<ZEK::ZC_GUI_IMAGE*> (findElement (kBarImageId));
    barAnimation = image ? image->getAnimation () : nullptr;
    if (barAnimation)
        barAnimation->showFrame (0);
}

void gcHUD_Multipler::onPropertyChanged (const char* name, const ZEK::gPlist* list)
{
    gcHUD_Counter::onPropertyChanged (name, list);
    if (!barAnimation || !name || !list || std::strcmp (name, "multipler_percent") != 0)
        return;
    // Tested as a float: NaN and values beyond int's range never reach the
    // conversion. -0.0 (a small negative share) is frame 0.
    const float count = float (barAnimation->frameCount);
    const float frame = std::trunc (count * readFloat (list->get (name)));
    if (std::isnan (frame) || frame < 0.0f || frame >= count)
        return;
    barAnimation->showFrame (int (frame));
}
