// Running window_tool from the tests: its stdout, its exit status, and
// whether a list of lines appears in order in the output.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/command_run.h"

namespace windowtool
{
using Run = ZS_COMMAND_RUN;

// The tool run in the build's run folder with args appended; stderr goes to
// the test's log.
inline Run run (const std::string& args)
{
    return runCommand ("cd '" ZC_RUN_DIR "/..' && '" ZC_WINDOW_TOOL "' " + args);
}

// want appears in lines in this order (other lines may come between).
inline ::testing::AssertionResult inOrder (const std::vector<std::string>& lines, const std::vector<std::string>& want)
{
    size_t at = 0;
    for (const std::string& w : want)
    {
        while (at < lines.size () && lines[at] != w)
            ++at;
        if (at == lines.size ())
            return ::testing::AssertionFailure () << "missing, or out of order: \"" << w << "\"";
        ++at;
    }
    return ::testing::AssertionSuccess ();
}

// The example's description and script, from the source tree.
inline const std::string kExample = "run --file '" ZC_SOURCE_DIR "/tools/window_tool/widgets.xml' ";
inline const std::string kScript = ZC_SOURCE_DIR "/tools/window_tool/widgets.txt";
}
