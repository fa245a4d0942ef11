// Fixtures of the data-set tests: a temporary copy of the built Resources
// folder that a test may damage, and a run of one of the tools.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A fresh folder holding a copy of <run>/Resources; the folder and all in
// it are removed with the object.
class DatasetCopy
{
public:
    DatasetCopy ();
    ~DatasetCopy ();
    DatasetCopy (const DatasetCopy&) = delete;
    DatasetCopy& operator= (const DatasetCopy&) = delete;

    // The folder that holds Resources/ (empty when the copy failed).
    const std::string& dir () const { return root; }
    // dir/Resources/relative.
    std::string path (const std::string& relative) const;
    // The whole file dir/Resources/relative, or the empty text.
    std::string read (const std::string& relative) const;
    // Replaces the file's content; false when it cannot be written.
    bool write (const std::string& relative, const std::string& content) const;
    // Removes the file; false when there was none.
    bool remove (const std::string& relative) const;

private:
    std::string root;
};

// What a tool printed on stdout and stderr, and its exit status (-1 when it
// did not exit normally).
struct ToolRun
{
    int status = -1;
    std::string out;
    std::string err;
};

// Runs tool with args, each passed as one argument (never split by a shell).
ToolRun runTool (const std::string& tool, const std::vector<std::string>& args);

// Cuts the file from the first `from` through the first `to` after it; false
// when either is not there.
bool cutFirst (const DatasetCopy& copy, const std::string& file, const std::string& from, const std::string& to);

// Replaces the copy's file by its committed source in resources/: the plain
// form of a file the build ships transformed, which the readers take as
// well, for a test to edit. False when either cannot be had.
bool writeSource (const DatasetCopy& copy, const std::string& file);

// Replaces the first `from` in the copy's file by `to`; false when the file
// does not hold it or cannot be written.
bool replaceFirst (const DatasetCopy& copy, const std::string& file, const std::string& from, const std::string& to);

// A damage: replaceFirst (copy, file, from, to).
std::function<bool (const DatasetCopy&)> replacing (const std::string& file, const std::string& from,
                                                    const std::string& to);

// The window descriptions' folder as a copy's path, and the start of a
// `check` problem line about one of its files.
inline const std::string kWindowFolder = "data/share/windows/";
inline std::string badWindow (const std::string& file)
{
    return "bad data/share/windows " + file + ": ";
}

// The lines of a tool's output, without their line ends.
std::vector<std::string> lines (const std::string& text);

// Whether a `check` run failed (exit 1), printed a line starting with
// `line`, and printed no "ok KIND" line for the damaged kind.
::testing::AssertionResult reportsDamage (const ToolRun& run, const std::string& kind, const std::string& line);

// A fresh copy damaged by damage, then `check` run on it: reportsDamage of
// that run (a failure when the copy cannot be made or damaged).
::testing::AssertionResult damageIsReported (const std::function<bool (const DatasetCopy&)>& damage,
                                             const std::string& kind, const std::string& line);
