// Running a program of the build from a test through the shell: its exit
// status and its standard output as lines (stderr goes to the test's log
// unless the command redirects it).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

struct ZS_COMMAND_RUN
{
    int status = -1; // -1 when it did not exit normally or could not start
    std::vector<std::string> lines;
};

inline ZS_COMMAND_RUN runCommand (const std::string& command)
{
    ZS_COMMAND_RUN r;
    FILE* pipe = popen (command.c_str (), "r");
    if (!pipe)
        return r;
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread (buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append (buffer, n);
    const int raw = pclose (pipe);
    r.status = WIFEXITED (raw) ? WEXITSTATUS (raw) : -1;
    std::istringstream in (out);
    for (std::string line; std::getline (in, line);)
        r.lines.push_back (line);
    return r;
}
