// The score texts of the level lists and panels.
#include "game/app/score_text.h"

#include <cstdint>
#include <numeric>

#include "engine/data/math.h"
#include "engine/data/strings.h"
#include "game/app/services.h"
#include "game/cards/pack_catalogue.h"
#include "game/cards/pack_progress.h"

int sumOfValues (const std::vector<int>& values)
{
    // The sum runs in 64 bits, so large values cannot overflow before the clamp brings the result
    // into the int range.
    return ZEK::clampToI32 (std::accumulate (values.begin (), values.end (), int64_t (0)));
}

// In the bowling form maxScore is unused, and an empty list gives an empty text; the other form
// then still gives 0, the separator and the maximum.
std::wstring formatLevelScoreText (const std::vector<int>& values, int maxScore, const std::wstring& separator)
{
    if (!gcServices::editionFlag ("bowling"))
        return ZEK::intToWString (sumOfValues (values)) + separator + ZEK::intToWString (maxScore);
    std::wstring text;
    int s = 0;
    int n = 0;
    for (int v : values)
    {
        if (!text.empty ())
            text += separator;
        n += 1;
        s += v;
        // A running sum of 10 closes the group: 10 on its own gives X, while 7 then 3 gives 7 and
        // a slash.
        if (s == 10)
        {
            text += n > 1 ? L"/" : L"X";
            s = 0;
            n = 0;
        }
        else
        {
            // The text shows the value itself, not the running sum: 7 then 2 is written as 7 and
            // 2, not 7 and 9.
            if (n > 1)
                s = v;
            text += ZEK::intToWString (s);
        }
    }
    return text;
}

std::wstring formatPackLevelScoreText (gLevelInfo* info, gPackLevel* level, const std::wstring& separator)
{
    const std::vector<int> values = info ? std::vector<int> (info->values.begin (), info->values.end ()) : std::vector<int> ();
    // A null info counts as no values and a null level as a maximum of 0.
    return formatLevelScoreText (values, level ? level->specialCards : 0, separator);
}
