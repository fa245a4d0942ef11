// The score texts of the level lists and panels: a level's result as a sum
// over its maximum ("7/10"), or in a bowling edition as one mark per pass
// ("X", "7 /", "7 2").
#pragma once

#include <string>
#include <vector>

class gLevelInfo;
struct gPackLevel;

int sumOfValues (const std::vector<int>& values);
// The edition property "bowling" chooses the form.
std::wstring formatLevelScoreText (const std::vector<int>& values, int maxScore, const std::wstring& separator);
// The info's values over the level's special cards.
std::wstring formatPackLevelScoreText (gLevelInfo* info, gPackLevel* level, const std::wstring& separator);
