/*
 * Splits a script line at white space when it is built, and keeps the text beside the pieces so
 * that an argument's inner blanks survive. rest cuts such an argument out by adding up lengths
 * from the first word on. The free functions are a strict number reader and the name match by
 * which runVerb finds its row.
 */
#include "tools/common/headless/script_line.h"

#include <algorithm>

ScriptLine::ScriptLine (const std::string& text) : text (text)
{
    std::istringstream in (text);
    in >> verb;
    for (std::string word; in >> word;)
        words.push_back (word);
}

std::string ScriptLine::rest (size_t count) const
{
    // The words before the rest are taken as single-blank separated, after
    // leading blanks.
    size_t head = verb.size ();
    for (size_t i = 0; i < count && i < words.size (); ++i)
        head += 1 + words[i].size ();
    const size_t start = text.find_first_not_of (" \t");
    if (start == std::string::npos)
        return std::string ();
    // With count 1, "  say 2 a b" has start 2 and head 3 + 2 = 5, so end is 8 and the rest is "a
    // b".
    const size_t end = start + head + 1;
    return end < text.size () ? text.substr (end) : std::string ();
}

std::istringstream ScriptLine::arguments () const
{
    std::istringstream in (text);
    std::string head;
    in >> head;
    return in;
}

bool ScriptLine::refuse (std::string& error, const std::string& why) const
{
    error = verb + ": " + why;
    return false;
}

bool wholeNumber (const std::string& word, int& value)
{
    std::istringstream in (word);
    std::string rest;
    // "12x" fails on the leftover "x", though value is already 12 by then.
    return in >> value && !(in >> rest);
}

bool namedIn (const std::string& name, const char* names)
{
    const std::string list = names;
    for (size_t at = 0; at <= list.size ();)
    {
        const size_t end = std::min (list.find (' ', at), list.size ());
        if (list.compare (at, end - at, name) == 0)
            return true;
        at = end + 1;
    }
    return false;
}
