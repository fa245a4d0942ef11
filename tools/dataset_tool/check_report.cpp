/*
 * Gathers what the checks find and prints it at the end. Filing a missing or bad resource also
 * touches it, so callers need no touch of their own. One problem is enough to withhold its kind's
 * "ok" line. A kind must stand in kCheckKinds for its lines to be printed; the closing totals
 * cover everything filed.
 */
#include "tools/dataset_tool/check_report.h"

void CheckReport::count (const char* kind, int items)
{
    counts[kind] += items;
}

void CheckReport::missing (const char* kind, const std::string& resource)
{
    touch (resource);
    problems.push_back ({kind, "missing " + resource});
}

void CheckReport::bad (const char* kind, const std::string& resource, const std::string& reason)
{
    touch (resource);
    problems.push_back ({kind, "bad " + resource + ": " + reason});
}

void CheckReport::touch (const std::string& resource)
{
    // An empty name adds nothing to the resource total.
    if (!resource.empty ())
        resources.insert (resource);
}

bool CheckReport::hasProblems (const char* kind) const
{
    for (const Problem& problem : problems)
        if (problem.kind == kind)
            return true;
    return false;
}

void CheckReport::print (FILE* out) const
{
    for (const char* kind : kCheckKinds)
        if (!hasProblems (kind))
        {
            // A kind never counted still gets its line, with 0.
            auto found = counts.find (kind);
            std::fprintf (out, "ok %s %d\n", kind, found == counts.end () ? 0 : found->second);
        }
    for (const char* kind : kCheckKinds)
        for (const Problem& problem : problems)
            if (problem.kind == kind)
                std::fprintf (out, "%s\n", problem.line.c_str ());
    std::fprintf (out, "dataset: %zu resources, %zu problems\n", resources.size (), problems.size ());
}
