// The engine's built-in archive password: the default of the game's
// archive-password setting and of the resource tools. It is a secret of the
// data set: it is never printed, logged or put into an error text.
#pragma once

namespace ZEK
{
inline constexpr const char* kDefaultArchivePassword = "MarbleQuartzHollow";
}
