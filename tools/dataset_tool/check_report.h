// What `dataset_tool check` found: a count of checked items per kind, every
// problem with the resource it concerns, and the resources it looked at.
#pragma once

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

// The kinds in the order they are reported.
inline constexpr const char* kCheckKinds[] = {"settings", "edition", "group",    "string", "font",
                                              "sprite",   "loading", "faces",   "sound",    "effect", "gameplay",
                                              "player",   "pack",    "level",    "gui",    "window", "dialog",
                                              "trophy",   "store",   "leaderboard", "tutorial", "hud",
                                              "gamewindow", "screens", "shop", "options", "trophygrid", "layout"};

class CheckReport
{
public:
    // One more item of kind was checked.
    void count (const char* kind, int items = 1);
    // resource is named by the data set but cannot be found.
    void missing (const char* kind, const std::string& resource);
    // resource is there but breaks a rule.
    void bad (const char* kind, const std::string& resource, const std::string& reason);
    // resource was looked at (counted once in the summary).
    void touch (const std::string& resource);

    int problemCount () const { return int (problems.size ()); }
    bool hasProblems (const char* kind) const;

    // "ok KIND N" for every kind without a problem, in kind order; then
    // "missing NAME" / "bad NAME: REASON" grouped by kind, in the order they
    // were found; last "dataset: N resources, E problems".
    void print (FILE* out) const;

private:
    struct Problem
    {
        std::string kind;
        std::string line; // without its line feed
    };
    std::map<std::string, int> counts;
    std::vector<Problem> problems;
    std::set<std::string> resources;
};
