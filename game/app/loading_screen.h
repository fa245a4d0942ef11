// Stand-in until the real loading screen lands.
#pragma once

#include "engine/core/loader.h"

class gcLoadingScreen : public ZEK::ZC_LOADER
{
public:
    explicit gcLoadingScreen (ThreadFunction fn);
    void loadResources () {}
    void releaseResources () {}
    void skipSplash () {}
    void update () override;
    void draw () override;
};
