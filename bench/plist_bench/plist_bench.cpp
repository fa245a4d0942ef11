// The engine's property-list reader and writer against libplist, on the same
// bytes and the same trees:
//   profiles  50 dictionaries of 30 int counters under one root (a save file)
//   mixed     one dictionary of 20,000 entries of every common kind
// for binary read, binary write and XML read. The engine's side includes every
// check its binary reader makes. After the table, one line a pair gives the
// engine's speed as a multiple of libplist's (the median CPU time of each side
// when the runs are repeated). Both sides allocate a node or more a value, so
// on a busy machine one run's ratios move by a quarter or more; steadier ones
// come from --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <plist/plist.h>
#include <pugixml.hpp>

#include "engine/data/plist.h"
#include "engine/data/variant.h"

namespace
{
using ZEK::gAny;
using Dictionary = Plist::Dictionary;

// Builds the save-file case: two levels of dictionaries holding 50 x 30 = 1,500 integers. Each
// value follows from its position, so every run builds the same tree; player 2, counter 3 holds 2
// * 1000 + 3 * 37 = 2111.
gAny profiles ()
{
    Dictionary root;
    for (int player = 0; player < 50; ++player)
    {
        Dictionary counters;
        for (int counter = 0; counter < 30; ++counter)
            counters.insert_or_assign ("counter_" + std::to_string (counter),
                                       gAny (player * 1000 + counter * 37, ZEK::gAnyIntToText));
        root.insert_or_assign ("player_" + std::to_string (player), gAny (std::move (counters)));
    }
    return gAny (std::move (root));
}

// Cycles through six kinds of value by i % 6: 3,334 strings, 3,334 ints and 3,333 of each other
// kind. The seed is fixed and the standard fixes the generator's sequence, so every run times the
// same data. Adding or moving a draw changes the values drawn after it.
gAny mixed ()
{
    std::mt19937 random (7);
    Dictionary root;
    for (int i = 0; i < 20000; ++i)
    {
        std::string key = "entry_" + std::to_string (i);
        switch (i % 6)
        {
        case 0: root.insert_or_assign (key, gAny ("text value number " + std::to_string (random () % 100000))); break;
        // The cast to int comes before the subtraction and keeps the arithmetic signed: the values
        // run from -1000000 to 999999.
        case 1: root.insert_or_assign (key, gAny (static_cast<int> (random () % 2000000) - 1000000, ZEK::gAnyIntToText)); break;
        // Sixty-fourths are exact in a double and need at most six decimals, as in 99999 / 64 =
        // 1562.484375.
        case 2: root.insert_or_assign (key, gAny ((random () % 100000) / 64.0)); break;
        case 3: root.insert_or_assign (key, gAny (random () % 2 == 0)); break;
        case 4:
            root.insert_or_assign (key, gAny (std::vector<gAny> {gAny (1), gAny ("two"), gAny (3.5)}));
            break;
        default:
        {
            std::vector<char> data (32);
            for (char& c : data)
                c = static_cast<char> (random ());
            root.insert_or_assign (key, gAny (std::move (data)));
        }
        }
    }
    return gAny (std::move (root));
}

// The same tree as a libplist node.
plist_t toLibplist (const gAny& value)
{
    // Picks the libplist constructor by the exact type held and calls itself for the entries of
    // dictionaries and arrays. A new kind of value in mixed() needs a branch here, because
    // whatever passes all the tests is taken for a byte vector at the end.
    const std::type_info& type = value.type ();
    if (type == typeid (Dictionary))
    {
        plist_t dict = plist_new_dict ();
        // A libplist container takes ownership of the nodes put into it, so the children are not
        // freed here.
        for (const auto& [key, entry] : ZEK::gAnyCast<Dictionary> (value))
            plist_dict_set_item (dict, key.c_str (), toLibplist (entry));
        return dict;
    }
    if (type == typeid (std::vector<gAny>))
    {
        plist_t array = plist_new_array ();
        for (const gAny& entry : ZEK::gAnyCast<std::vector<gAny>> (value))
            plist_array_append_item (array, toLibplist (entry));
        return array;
    }
    if (type == typeid (int))
        return plist_new_uint (static_cast<uint64_t> (static_cast<int64_t> (ZEK::gAnyCast<int> (value))));
    if (type == typeid (double))
        return plist_new_real (ZEK::gAnyCast<double> (value));
    if (type == typeid (bool))
        return plist_new_bool (ZEK::gAnyCast<bool> (value));
    if (type == typeid (std::string))
        return plist_new_string (ZEK::gAnyCast<std::string> (value).c_str ());
    const auto& data = ZEK::gAnyCast<std::vector<char>> (value);
    return plist_new_data (data.data (), data.size ());
}

struct Document
{
    gAny tree;
    plist_t node = nullptr;
    std::string binary; // the engine's binary form
    std::string xml;    // the engine's XML form
};

// Builds a set on its first use, with a null node as the sign that it is not built yet, and
// returns the same object afterwards. The benchmark functions call it ahead of their timing loops,
// so the building is not measured. which indexes the array: 0 is profiles, 1 is mixed.
Document& document (int which)
{
    static Document documents[2];
    Document& d = documents[which];
    if (d.node == nullptr)
    {
        d.tree = which == 0 ? profiles () : mixed ();
        d.node = toLibplist (d.tree);
        Plist::BinaryState state;
        Plist::writePlistBinary (state, d.tree);
        d.binary.assign (state.objectBytes.begin (), state.objectBytes.end ());
        pugi::xml_document xml;
        ZEK::gPlist list;
        list.dict = ZEK::gAnyCast<Dictionary> (d.tree);
        list.saveToXml (xml.append_child ("plist"));
        std::ostringstream text;
        xml.save (text, "\t");
        d.xml = text.str ();
        // Both sides must read the same bytes.
        plist_t check = nullptr;
        plist_from_bin (d.binary.data (), static_cast<uint32_t> (d.binary.size ()), &check);
        plist_t checkXml = nullptr;
        plist_from_xml (d.xml.data (), static_cast<uint32_t> (d.xml.size ()), &checkXml);
        // A null node means that libplist refused the bytes. Acceptance is all that is tested; the
        // trees are not compared. On refusal the program ends before any ratio is printed.
        if (check == nullptr || checkXml == nullptr)
        {
            std::fprintf (stderr, "libplist does not read the engine's bytes\n");
            std::exit (1);
        }
        plist_free (check);
        plist_free (checkXml);
    }
    return d;
}

// The dictionary is made and destroyed inside the loop, so its release is timed too.
// libplistBinaryRead pays the same price by calling plist_free in its loop; moving either one out
// would tilt the ratio.
void engineBinaryRead (benchmark::State& state, int which)
{
    const Document& d = document (which);
    for (auto _ : state)
    {
        Dictionary dict;
        Plist::readPlist (d.binary.data (), d.binary.size (), dict);
        benchmark::DoNotOptimize (dict);
    }
}

void libplistBinaryRead (benchmark::State& state, int which)
{
    const Document& d = document (which);
    for (auto _ : state)
    {
        plist_t node = nullptr;
        plist_from_bin (d.binary.data (), static_cast<uint32_t> (d.binary.size ()), &node);
        benchmark::DoNotOptimize (node);
        plist_free (node);
    }
}

// Each pass starts with an empty BinaryState, so growing and freeing the output is part of the
// time, just as plist_to_bin's allocation and its release are on the other side.
void engineBinaryWrite (benchmark::State& state, int which)
{
    const Document& d = document (which);
    for (auto _ : state)
    {
        Plist::BinaryState out;
        Plist::writePlistBinary (out, d.tree);
        benchmark::DoNotOptimize (out.objectBytes.data ());
    }
}

void libplistBinaryWrite (benchmark::State& state, int which)
{
    const Document& d = document (which);
    for (auto _ : state)
    {
        char* bytes = nullptr;
        uint32_t length = 0;
        plist_to_bin (d.node, &bytes, &length);
        benchmark::DoNotOptimize (bytes);
        plist_to_bin_free (bytes);
    }
}

// Calls the same readPlist as the binary benchmark; the reader tells the two formats apart from
// the bytes it is given.
void engineXmlRead (benchmark::State& state, int which)
{
    const Document& d = document (which);
    for (auto _ : state)
    {
        Dictionary dict;
        Plist::readPlist (d.xml.data (), d.xml.size (), dict);
        benchmark::DoNotOptimize (dict);
    }
}

void libplistXmlRead (benchmark::State& state, int which)
{
    const Document& d = document (which);
    for (auto _ : state)
    {
        plist_t node = nullptr;
        plist_from_xml (d.xml.data (), static_cast<uint32_t> (d.xml.size ()), &node);
        benchmark::DoNotOptimize (node);
        plist_free (node);
    }
}

// The console table, while it keeps each benchmark's CPU times per iteration.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Colours only on a terminal, as the library's own console table.
    RatioReporter () : ConsoleReporter (isatty (fileno (stdout)) ? OO_ColorTabular : OO_Tabular) {}

    // Files the times under the run name, for example engineBinaryRead/profiles, before the base
    // class prints the runs. Repetitions of one benchmark share that name, so each of them adds an
    // entry to the same list.
    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            // A failed run has no usable time. If nothing else ran under that name, median()
            // returns 0 and printRatios drops the pair.
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration)
                times[run.run_name.str ()].push_back (run.GetAdjustedCPUTime ());
            else if (run.aggregate_name == "median") // all the table gets when it shows aggregates only
                medians[run.run_name.str ()] = run.GetAdjustedCPUTime ();
        }
        ConsoleReporter::ReportRuns (runs);
    }

    // The median time of name, 0 when it did not run.
    double median (const std::string& name)
    {
        if (auto found = medians.find (name); found != medians.end ())
            return found->second;
        std::vector<double>& list = times[name];
        if (list.empty ())
            return 0;
        std::sort (list.begin (), list.end ());
        // An odd count has one middle entry; an even count takes the mean of the two around the
        // middle: 1, 2, 3, 4 gives middle = 2 and (2 + 3) / 2 = 2.5.
        size_t middle = list.size () / 2;
        return list.size () % 2 != 0 ? list[middle] : (list[middle - 1] + list[middle]) / 2;
    }

private:
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, double> medians;
};

void printRatios (RatioReporter& reporter)
{
    struct Pair { const char* what; const char* engine; const char* libplist; };
    // These names must match the functions registered below. A renamed benchmark would be looked
    // up in vain and its line would vanish without an error.
    const Pair pairs[] = {
        {"binary read", "engineBinaryRead", "libplistBinaryRead"},
        {"binary write", "engineBinaryWrite", "libplistBinaryWrite"},
        {"XML read", "engineXmlRead", "libplistXmlRead"},
    };
    for (const char* set : {"profiles", "mixed"})
        for (const Pair& pair : pairs)
        {
            double engine = reporter.median (std::string (pair.engine) + "/" + set);
            double libplist = reporter.median (std::string (pair.libplist) + "/" + set);
            // Leaves out a pair when a filter or an error kept one side from running, which also
            // rules out a division by 0. The time of libplist is divided by the engine's, so 500
            // us against 200 us prints 2.50x, and more than 1 means that the engine is faster.
            if (engine > 0 && libplist > 0)
                std::printf ("%s %s: %.2fx libplist\n", pair.what, set, libplist / engine);
        }
}
}

// The second argument becomes the part of the run name after the slash, which printRatios looks
// up, and the third is the index given to document(). The two have to agree: profiles with 0,
// mixed with 1.
BENCHMARK_CAPTURE (engineBinaryRead, profiles, 0)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (libplistBinaryRead, profiles, 0)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (engineBinaryWrite, profiles, 0)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (libplistBinaryWrite, profiles, 0)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (engineXmlRead, profiles, 0)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (libplistXmlRead, profiles, 0)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (engineBinaryRead, mixed, 1)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (libplistBinaryRead, mixed, 1)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (engineBinaryWrite, mixed, 1)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (libplistBinaryWrite, mixed, 1)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (engineXmlRead, mixed, 1)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (libplistXmlRead, mixed, 1)->Unit (benchmark::kMicrosecond);

// Takes the place of BENCHMARK_MAIN because the reporter is needed again after the runs.
// Initialize removes the flags it knows from argv, so whatever is left is reported as an error.
int main (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown ();
    printRatios (reporter);
    return 0;
}
