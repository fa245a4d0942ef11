// The trophy list ("trophy") and the popup of a trophy just got ("trophy_get").
#pragma once

#include <string>

#include "engine/ui/window.h"

namespace ZEK
{
struct G_TROPHY;
}

class gcWindow_Trophy : public ZCWindow
{
public:
    ~gcWindow_Trophy () override;
    void onButton (int controlId) override;

    static ZCWindow* create ();
    static void registerType (const std::string& typeName);
};

class gcWindow_TrophyGet : public ZCWindow
{
public:
    ~gcWindow_TrophyGet () override;
    void onButton (int controlId) override;

    // A non-null trophy joins the queue the popup shows.
    void queueTrophy (ZEK::G_TROPHY* trophy);

    static ZCWindow* create ();
    static void registerType (const std::string& typeName);
};
