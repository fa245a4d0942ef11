// The shop ("shop", "shop_money"), the purchase spinner and the offer wall.
#pragma once

#include <string>

#include "engine/ui/window.h"

class KT_WINDOW_SHOP : public ZCWindow
{
public:
    ~KT_WINDOW_SHOP () override;
    void onButton (int controlId) override;
};

class KT_WINDOW_SHOP_FREEZE : public ZCWindow
{
public:
    ~KT_WINDOW_SHOP_FREEZE () override;
    void onButton (int controlId) override;
};

class gcWindow_Offerwall : public ZCWindow
{
public:
    ~gcWindow_Offerwall () override;
    void onButton (int controlId) override;

    // An ad network reported an offer.
    void addOffer (int network);

    static ZCWindow* create ();
    static void registerType (const std::string& typeName);
};
