// A script line read once into its verb, its words and the text as written,
// and the tables of verbs the scripted tools dispatch it through.
#pragma once

#include <sstream>
#include <string>
#include <vector>

struct ScriptLine
{
    // Reads text: the verb is its first word, words the words after it.
    explicit ScriptLine (const std::string& text);

    std::string text;               // the line as written
    std::string verb;               // empty for a blank line
    std::vector<std::string> words; // after the verb

    // Blank or a comment ('#' first): a line that does nothing.
    bool idle () const { return verb.empty () || verb[0] == '#'; }
    // What follows the verb and its first count words and one blank: a text
    // argument kept as written.
    std::string rest (size_t count = 0) const;
    // What follows the verb, to read numbers from as a stream reads them.
    std::istringstream arguments () const;
    // The line refused: error "VERB: why". Always false.
    bool refuse (std::string& error, const std::string& why) const;
};

// A whole decimal number and nothing else.
bool wholeNumber (const std::string& word, int& value);

// A row's most words for a verb that takes any number of them.
inline constexpr int kAnyWords = -1;

// A row of a table of verbs: the verbs it carries out (single-blank
// separated), the usage a line that does not fit is refused with ("VERB:
// USAGE"), the least and most words it takes (most kAnyWords: any) and what
// carries the line out on the target. A handler answers false for a refused
// line, with error set, or left empty for the usage.
template <class Target> struct ScriptVerb
{
    const char* names;
    const char* usage;
    int least, most;
    bool (Target::*handler) (const ScriptLine& line, std::string& error);
};

// Whether name is one of names, single-blank separated.
bool namedIn (const std::string& name, const char* names);

// Carries line out through the table's row of its verb (with depth 1, the
// row of its first word, the verb's own word, whose count then leaves that
// word out). False when no row names it; else ok whether it was carried out,
// error why not.
template <class Target, size_t N>
bool runVerb (Target& target, const ScriptVerb<Target> (&table)[N], const ScriptLine& line, bool& ok,
              std::string& error, size_t depth = 0)
{
    if (line.words.size () < depth)
        return false;
    const std::string& name = depth == 0 ? line.verb : line.words[depth - 1];
    for (const ScriptVerb<Target>& row : table)
        if (namedIn (name, row.names))
        {
            const int count = int (line.words.size () - depth);
            ok = count >= row.least && (row.most == kAnyWords || count <= row.most) && (target.*row.handler) (line, error);
            if (!ok && error.empty ())
                error = line.verb + ": " + row.usage;
            return true;
        }
    return false;
}
