// Heap allocations counted while a benchmark asks: a binary that links
// bench_counting_new has the global operator new replaced by one that counts
// every call made while g_counting is set.
#pragma once

#include <atomic>

extern std::atomic<bool> g_counting;
extern std::atomic<long long> g_allocations;
