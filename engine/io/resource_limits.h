// Bounds on sizes read from files that users and data can damage.
#pragma once

#include <cstdint>

namespace ZEK
{
// The largest resource the file layer reads: every size stated by a packed
// header, a file length or a zip directory is checked against it before any
// allocation.
inline constexpr uint64_t kMaxResourceSize = 256ull * 1024 * 1024;
}
