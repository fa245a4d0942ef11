/*
 * Backs the replaced operators with malloc and free, sending both forms of new through one helper
 * that does the counting. Frees are not counted, and resetting the total is left to the user.
 */
#include "bench/common/counting_new.h"

#include <cstdlib>
#include <new>

std::atomic<bool> g_counting {false};
std::atomic<long long> g_allocations {0};

namespace
{
void* allocate (std::size_t size)
{
    if (g_counting.load (std::memory_order_relaxed))
        g_allocations.fetch_add (1, std::memory_order_relaxed);
    // malloc (0) may return null, so a zero size asks for one byte.
    if (void* p = std::malloc (size ? size : 1))
        return p;
    throw std::bad_alloc ();
}
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
