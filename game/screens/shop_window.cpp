#include "game/screens/shop_window.h"

#include "engine/ui/window_registry.h"

KT_WINDOW_SHOP::~KT_WINDOW_SHOP () = default;
void KT_WINDOW_SHOP::onButton (int controlId) { (void) controlId; }
KT_WINDOW_SHOP_FREEZE::~KT_WINDOW_SHOP_FREEZE () = default;
void KT_WINDOW_SHOP_FREEZE::onButton (int controlId) { (void) controlId; }
gcWindow_Offerwall::~gcWindow_Offerwall () = default;
void gcWindow_Offerwall::onButton (int controlId) { (void) controlId; }
void gcWindow_Offerwall::addOffer (int network) { (void) network; }

ZCWindow* gcWindow_Offerwall::create ()
{
    return new gcWindow_Offerwall;
}

void gcWindow_Offerwall::registerType (const std::string& typeName)
{
    ZCWindowCreatorRegistry::map ()[typeName] = &gcWindow_Offerwall::create;
}
