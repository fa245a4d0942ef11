// The process entry point. This file defines main and nothing else, so a test
// binary with its own main never pulls it in from the library.
#include "engine/data/property_map.h"
#include "engine/platform/application.h"
#include "engine/shell/thread.h"

#include <cstdio>
#include <cstdlib>

int main (int argc, char** argv)
{
    g_commandLine = new ZCPropertyMap;
    ZCApplication::parseCommandLine (argc, argv, *g_commandLine);

    const int result = ZCCallback::call (g_onMain, 0);

    // A thread still running (one that was never stopped or joined) would
    // abort the process in its destructor at exit.
    if (ZCThread::runningCount () > 0)
    {
        std::fflush (stdout);
        std::fflush (stderr);
        std::_Exit (result);
    }
    return result;
}
