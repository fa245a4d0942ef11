// For the harnesses that change into a folder of their own before libFuzzer
// reads its inputs: the command line's input paths (every argument that is
// no option) made absolute first, so that relative ones still name the
// caller's files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

inline void makeArgumentsAbsolute (int* argc, char*** argv)
{
    static std::vector<std::string> kept;
    kept.reserve (size_t (*argc));
    for (int i = 1; i < *argc; ++i)
    {
        const char* argument = (*argv)[i];
        if (argument[0] == '-' || std::filesystem::path (argument).is_absolute ())
            continue;
        kept.push_back (std::filesystem::absolute (argument).string ());
        (*argv)[i] = kept.back ().data ();
    }
}
