// The packs of the catalogue as a paged grid ("packs").
#pragma once

#include <string>

#include "engine/ui/window.h"

class gcWindow_Pack : public ZCWindow
{
public:
    ~gcWindow_Pack () override;
    void onButton (int controlId) override;

    static ZCWindow* create ();
    static void registerType (const std::string& typeName);
};
