// What the command-line tools share: failure reports on stderr with the tools'
// exit statuses, and whole-file reading and writing.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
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
// body's status; what a reader raises on damaged data printed as "tool:
// where: damaged data: what" ("tool: damaged data: what" for a null where)
// and kToolFailure.
int runGuarded (const char* tool, const char* where, const std::function<int ()>& body);

// A tool's verb: the first word of its command line, and what runs the
// words after it.
struct ToolVerb
{
    const char* name;
    int (*run) (int argc, char** argv);
};
// The verb argv[1] names, run on the words after it; the usage for none or
// a word no verb has.
int runToolVerb (int argc, char** argv, const char* usage, std::initializer_list<ToolVerb> verbs);

// A --seed value: decimal digits only, 0..4294967295. False for anything else.
bool readSeed (const char* text, uint32_t& seed);

// Reads a whole regular file; false when it cannot be read.
bool readWholeFile (const std::string& path, std::vector<unsigned char>& bytes);
// Writes bytes to path, replacing it; false when it cannot be written.
bool writeWholeFile (const std::string& path, const void* data, size_t size);
}
