// What the command-line tools share: failure reports on stderr with the tools'
// exit statuses, and whole-file reading and writing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZEK
{
// Exit statuses of every tool.
inline constexpr int kToolSuccess = 0;
inline constexpr int kToolFailure = 1;
inline constexpr int kToolUsage = 2;

// Prints "tool: file: what (result code)" to stderr; returns kToolFailure.
int toolFail (const char* tool, const std::string& file, const std::string& what, int code);
// Prints "tool: file: what" to stderr; returns kToolFailure.
int toolFail (const char* tool, const std::string& file, const std::string& what);
// Prints the usage text to stderr; returns kToolUsage.
int toolUsage (const char* usage);

// A --seed value: decimal digits only, 0..4294967295. False for anything else.
bool readSeed (const char* text, uint32_t& seed);

// Reads a whole regular file; false when it cannot be read.
bool readWholeFile (const std::string& path, std::vector<unsigned char>& bytes);
// Writes bytes to path, replacing it; false when it cannot be written.
bool writeWholeFile (const std::string& path, const void* data, size_t size);
}
