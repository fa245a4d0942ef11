// What the snapshot tool's end-to-end tests share: running a command with its
// stderr caught, reading the PPM it wrote, comparing pixels with a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace snapshot
{
constexpr int kWidth = 1024, kHeight = 768;

struct ToolRun
{
    int status = -1;
    std::string err;
};

// Runs command through the shell with its stderr sent to errFile, then reads
// that file back.
inline ToolRun run (const std::string& command, const std::string& errFile)
{
    ToolRun r;
    const int raw = std::system ((command + " 2>'" + errFile + "'").c_str ());
    r.status = WIFEXITED (raw) ? WEXITSTATUS (raw) : -1;
    std::ifstream in (errFile);
    std::stringstream text;
    text << in.rdbuf ();
    r.err = text.str ();
    return r;
}

// 0xRRGGBB pixels, top row first; empty when the file is not a 1024 x 768 P6.
inline std::vector<uint32_t> readPpm (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get ();
    if (magic != "P6" || w != kWidth || h != kHeight || max != 255)
        return {};
    std::vector<unsigned char> rgb (size_t (w) * size_t (h) * 3);
    in.read (reinterpret_cast<char*> (rgb.data ()), std::streamsize (rgb.size ()));
    if (!in)
        return {};
    std::vector<uint32_t> pixels (size_t (w) * size_t (h));
    for (size_t i = 0; i < pixels.size (); ++i)
        pixels[i] = uint32_t (rgb[i * 3]) << 16 | uint32_t (rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    return pixels;
}

// Each channel of got within tolerance of want's.
inline ::testing::AssertionResult near (uint32_t got, uint32_t want, int tolerance = 3)
{
    for (int shift : {16, 8, 0})
        if (std::abs (int ((got >> shift) & 0xFF) - int ((want >> shift) & 0xFF)) > tolerance)
            return ::testing::AssertionFailure () << std::hex << "got " << got << ", want " << want;
    return ::testing::AssertionSuccess ();
}
}
